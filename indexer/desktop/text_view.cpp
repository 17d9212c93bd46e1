/*
 * Draws the lines of a CIndexerView in a scroll area and turns keys, the wheel and the mouse into
 * scroll positions and line selections. Scroll bar values are the scroll position in pixels. Their
 * ranges are recomputed from shell::ScrollSizes whenever the document, the widget or the viewport
 * changes size. Painting asks the view for a layout of the visible lines and offsets each line by
 * the scroll values.
 */
#include "desktop/text_view.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

#include "desktop/fonts.h"
#include "desktop/qt_text.h"

namespace desktop {
namespace {

// What a key does to the view, or nothing for a key it does not take.
std::optional<shell::ScrollAction> ActionOf(int key) {
  using Action = shell::ScrollAction;
  // Without Shift these keys scroll the view; with Shift they move the selection instead.
  switch (key) {
    case Qt::Key_Up:
      return Action::kLineUp;
    case Qt::Key_Down:
      return Action::kLineDown;
    case Qt::Key_PageUp:
      return Action::kPageUp;
    case Qt::Key_PageDown:
      return Action::kPageDown;
    case Qt::Key_Home:
      return Action::kFirstLine;
    case Qt::Key_End:
      return Action::kLastLine;
    case Qt::Key_Left:
      return Action::kColumnLeft;
    case Qt::Key_Right:
      return Action::kColumnRight;
    default:
      return std::nullopt;
  }
}

}  // namespace

TextView::TextView(shell::CIndexerView& view, QWidget* parent)
    : QAbstractScrollArea(parent), view_(view) {
  // Set on the viewport too, because metrics and painting read the viewport's font.
  setFont(ViewFont());
  viewport()->setFont(ViewFont());
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
}

shell::TextMetrics TextView::metrics() const {
  const QFontMetrics font_metrics(viewport()->font());
  // A column is a half-width character; a double-byte character takes two in this font.
  return {font_metrics.height(), font_metrics.horizontalAdvance(QLatin1Char('0'))};
}

shell::ClientSize TextView::client() const { return {viewport()->width(), viewport()->height()}; }

// Computed afresh on each call from the current font and viewport size, so the result is never
// stale.
shell::ScrollSizes TextView::Sizes() const { return view_.Sizes(metrics(), client()); }

shell::ScrollPosition TextView::Position() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// QScrollBar::setValue clamps into the current range, so a position beyond the end lands at the
// end.
void TextView::ScrollTo(shell::ScrollPosition position) {
  horizontalScrollBar()->setValue(position.x);
  verticalScrollBar()->setValue(position.y);
}

void TextView::DocumentChanged() {
  // The ranges are updated before the repaint; setRange also pulls a value that is now past the
  // maximum back inside.
  UpdateScrollSizes();
  viewport()->update();
}

void TextView::InitialUpdate() {
  // Scrolling to the origin first is valid under any range; the ranges for the new document
  // follow.
  ScrollTo({0, 0});
  UpdateScrollSizes();
  viewport()->update();
}

void TextView::UpdateScrollSizes() {
  const shell::ScrollSizes sizes = Sizes();
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  horizontal->setRange(0, sizes.max_x);
  horizontal->setPageStep(sizes.page_x);
  horizontal->setSingleStep(sizes.line_x);
  vertical->setRange(0, sizes.max_y);
  vertical->setPageStep(sizes.page_y);
  vertical->setSingleStep(sizes.line_y);
}

// With no layout, nothing is drawn over the auto-filled background.
void TextView::paintEvent(QPaintEvent*) {
  const int scroll_x = horizontalScrollBar()->value();
  const int scroll_y = verticalScrollBar()->value();
  const shell::TextMetrics text_metrics = metrics();
  const std::optional<shell::TextLayout> layout =
      view_.Layout(text_metrics, scroll_y, viewport()->height());
  if (!layout) return;
  QPainter painter(viewport());
  const int ascent = QFontMetrics(viewport()->font()).ascent();
  const query::CExStringList& lines = view_.lines();
  // Kept as long long because document coordinates can exceed int; for example, first_y 2000 with
  // scroll_y 1990 gives top 10.
  long long y = layout->first_y;
  // The loop stops at the end of the lines or after lines_to_draw lines, whichever comes first.
  for (std::size_t i = layout->first_line, drawn = 0;
       i < lines.GetCount() && drawn < static_cast<std::size_t>(layout->lines_to_draw);
       ++i, ++drawn, y += text_metrics.height) {
    const int top = static_cast<int>(y - scroll_y);
    const bool selected = view_.IsLineSelected(i);
    if (selected) {
      painter.fillRect(0, top, viewport()->width(), text_metrics.height,
                       palette().color(QPalette::Highlight));
    }
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    // drawText takes the baseline, hence top plus ascent; subtracting scroll_x shifts the text
    // left by the horizontal scroll.
    painter.drawText(shell::kTextMargin - scroll_x, top + ascent,
                     FromCp932(shell::DrawnText(lines[i])));
  }
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollSizes();
}

bool TextView::viewportEvent(QEvent* event) {
  // The viewport also changes size when a scroll bar appears or goes: the ranges follow, or
  // the last lines would hide behind the horizontal bar.
  if (event->type() == QEvent::Resize) UpdateScrollSizes();
  return QAbstractScrollArea::viewportEvent(event);
}

void TextView::keyPressEvent(QKeyEvent* event) {
  // Checked before the scroll keys so the platform's select-all shortcut selects every line.
  if (event->matches(QKeySequence::SelectAll)) {
    view_.SelectAllLines();
    viewport()->update();
    return;
  }
  const std::optional<shell::ScrollAction> action = ActionOf(event->key());
  if (!action) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    ExtendSelection(*action);
  } else {
    ScrollTo(shell::Scrolled(*action, Position(), Sizes()));
  }
}

void TextView::ExtendSelection(shell::ScrollAction action) {
  const std::size_t count = view_.lines().GetCount();
  // An empty document has nothing to select.
  if (count == 0) return;
  const shell::TextMetrics text_metrics = metrics();
  const std::size_t first_in_view =
      shell::LineAt(1, verticalScrollBar()->value(), text_metrics, count).value_or(0);
  // The selection moves on from its focus; with no focus it starts at the first line in view,
  // which is looked up at viewport y 1.
  const std::size_t from = view_.SelectionFocus().value_or(first_in_view);
  // With no selection yet, the start line is selected on its own first, so it becomes the anchor
  // of the extension.
  if (!view_.HasSelection()) view_.SelectLine(from, false);
  // At least 1, so paging still moves when the viewport is shorter than one line; for example,
  // height 100 with 16-pixel lines gives 6.
  const std::size_t lines_per_page =
      static_cast<std::size_t>(std::max(viewport()->height() / text_metrics.height, 1));
  const std::size_t to = shell::MovedLine(action, from, count, lines_per_page);
  view_.SelectLine(to, true);
  // Scrolls just enough to bring the new end of the selection into view.
  verticalScrollBar()->setValue(shell::YShowingLine(to, verticalScrollBar()->value(), text_metrics,
                                                    viewport()->height(), Sizes()));
  viewport()->update();
}

void TextView::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  const shell::ScrollSizes sizes = Sizes();
  if (angle.y() != 0) {
    verticalScrollBar()->setValue(
        shell::WheelScrolled(angle.y(), verticalScrollBar()->value(), sizes));
  }
  if (angle.x() != 0) {
    // One notch is 120 units of angle: 120 × kWheelLines × line_x / 120 moves kWheelLines columns.
    // The product is computed in long long to avoid overflow, and a positive angle scrolls left.
    const long long moved =
        static_cast<long long>(angle.x()) * shell::kWheelLines * sizes.line_x / 120;
    horizontalScrollBar()->setValue(static_cast<int>(
        std::clamp<long long>(horizontalScrollBar()->value() - moved, 0, sizes.max_x)));
  }
  // Accepted so that no parent widget scrolls as well.
  event->accept();
}

std::size_t TextView::LineNear(int viewport_y) const {
  const std::size_t count = view_.lines().GetCount();
  const shell::TextMetrics text_metrics = metrics();
  // Clamped into the viewport, so a pointer above or below it picks the first or last visible row;
  // for example, with height 300, y = -40 becomes 1.
  const int y = std::clamp(viewport_y, 1, std::max(viewport()->height() - 1, 1));
  if (const std::optional<std::size_t> line =
          shell::LineAt(y, verticalScrollBar()->value(), text_metrics, count)) {
    return *line;
  }
  // A point past the end of the document picks the last line; an empty document gives 0.
  return count == 0 ? 0 : count - 1;  // below the last line
}

void TextView::mousePressEvent(QMouseEvent* event) {
  // Other buttons and an empty document are left to the base class.
  if (event->button() != Qt::LeftButton || view_.lines().IsEmpty()) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  view_.SelectLine(LineNear(event->position().toPoint().y()),
                   (event->modifiers() & Qt::ShiftModifier) != 0);
  viewport()->update();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  // Acts only while the left button is held over a selection started by a press.
  if (!(event->buttons() & Qt::LeftButton) || !view_.HasSelection()) return;
  const int y = event->position().toPoint().y();
  // Dragged beyond the view: it scrolls a line towards the pointer.
  if (y < 0) {
    // Scrolls one line per move event while outside the view; with no timer involved, scrolling
    // pauses when the pointer stops.
    ScrollTo(shell::Scrolled(shell::ScrollAction::kLineUp, Position(), Sizes()));
  } else if (y >= viewport()->height()) {
    ScrollTo(shell::Scrolled(shell::ScrollAction::kLineDown, Position(), Sizes()));
  }
  view_.SelectLine(LineNear(y), true);
  viewport()->update();
}

}  // namespace desktop

#include "desktop/text_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "desktop/fonts.h"
#include "desktop/qt_text.h"

namespace desktop {

TextView::TextView(shell::CIndexerView& view, QWidget* parent)
    : QAbstractScrollArea(parent), view_(view) {
  setFont(ViewFont());
  viewport()->setFont(ViewFont());
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

shell::TextMetrics TextView::metrics() const {
  const QFontMetrics font_metrics(viewport()->font());
  return {font_metrics.height(), font_metrics.averageCharWidth()};
}

void TextView::DocumentChanged() {
  UpdateScrollSizes();
  viewport()->update();
}

void TextView::InitialUpdate() {
  horizontalScrollBar()->setRange(0, 0);
  verticalScrollBar()->setRange(0, 0);
  viewport()->update();
}

void TextView::UpdateScrollSizes() {
  const std::optional<shell::TextLayout> layout =
      view_.Layout(metrics(), verticalScrollBar()->value(), viewport()->height());
  if (!layout) return;  // an empty text leaves the sizes as they are
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  horizontal->setRange(0, std::max(0, layout->total_width - viewport()->width()));
  horizontal->setPageStep(std::max(1, layout->page_x));
  horizontal->setSingleStep(std::max(1, layout->line_x));
  vertical->setRange(0, std::max(0, layout->total_height - viewport()->height()));
  vertical->setPageStep(std::max(1, layout->page_y));
  vertical->setSingleStep(std::max(1, layout->line_y));
}

void TextView::paintEvent(QPaintEvent*) {
  const int scroll_x = horizontalScrollBar()->value();
  const int scroll_y = verticalScrollBar()->value();
  const shell::TextMetrics text_metrics = metrics();
  const std::optional<shell::TextLayout> layout =
      view_.Layout(text_metrics, scroll_y, viewport()->height());
  if (!layout) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const int ascent = QFontMetrics(viewport()->font()).ascent();
  const query::CExStringList& lines = view_.lines();
  long long y = layout->first_y;
  for (std::size_t i = layout->first_line, drawn = 0;
       i < lines.GetCount() && drawn < static_cast<std::size_t>(layout->lines_to_draw);
       ++i, ++drawn, y += text_metrics.height) {
    painter.drawText(-scroll_x, static_cast<int>(y - scroll_y) + ascent,
                     FromCp932(shell::DrawnText(lines[i])));
  }
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollSizes();
}

}  // namespace desktop

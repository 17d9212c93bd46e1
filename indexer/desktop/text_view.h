#ifndef INDEXER_DESKTOP_TEXT_VIEW_H_
#define INDEXER_DESKTOP_TEXT_VIEW_H_

#include <QAbstractScrollArea>

#include "shell/indexer_view.h"
#include "shell/view_layout.h"

namespace desktop {

// The main window's scrolling text view: draws the document's text lines as the view's logic
// lays them out (shell/view_layout.h) in a fixed-pitch Japanese font, only the visible ones,
// each converted from code page 932 as it is drawn, the selected ones highlighted.
//
// The scroll bars follow the text and the view's size (a resize of the view, a scroll bar that
// appears or goes): a bar shows only while the text exceeds the view, so an emptied text has
// none. The keys and the wheel move as the view's logic says: Up and Down a line, Page Up and
// Page Down the visible height less a line, Home and End (with or without Ctrl) to the first
// and the last line, Left and Right a column, the wheel three lines a notch. With Shift the same
// keys extend the selection of whole lines from the first line in view or the line clicked, and
// the view follows; a click selects a line, a drag or a Shift+click extends the selection, and
// Ctrl+A selects all. Copy is the main window's command (shell::CIndexerApp).
class TextView : public QAbstractScrollArea {
 public:
  explicit TextView(shell::CIndexerView& view, QWidget* parent = nullptr);

  // The document changed: recompute the scrollable size and redraw.
  void DocumentChanged();
  // A new or opened document: back to the top left, sizes recomputed.
  void InitialUpdate();

  shell::TextMetrics metrics() const;
  shell::ClientSize client() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void UpdateScrollSizes();
  shell::ScrollSizes Sizes() const;
  shell::ScrollPosition Position() const;
  void ScrollTo(shell::ScrollPosition position);
  // Extends the selection with a Shift+key and keeps its moving end in view.
  void ExtendSelection(shell::ScrollAction action);
  // The line under a point of the viewport, the nearest one when the point is beyond the text.
  std::size_t LineNear(int viewport_y) const;

  shell::CIndexerView& view_;
};

}  // namespace desktop

#endif  // INDEXER_DESKTOP_TEXT_VIEW_H_

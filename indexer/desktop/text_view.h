#ifndef INDEXER_DESKTOP_TEXT_VIEW_H_
#define INDEXER_DESKTOP_TEXT_VIEW_H_

#include <QAbstractScrollArea>

#include "shell/indexer_view.h"
#include "shell/view_layout.h"

namespace desktop {

// The main window's scrolling text view: draws the document's text lines as the view's logic
// lays them out (shell/view_layout.h) in a fixed-pitch Japanese font, only the visible lines,
// each converted from code page 932 as it is drawn. The scrollable size and the page and line
// steps follow the layout; the whole text can be scrolled into view.
class TextView : public QAbstractScrollArea {
 public:
  explicit TextView(shell::CIndexerView& view, QWidget* parent = nullptr);

  // The document changed: recompute the scrollable size and redraw.
  void DocumentChanged();
  // A new or opened document: back to the top left, sizes recomputed at the next paint.
  void InitialUpdate();

  shell::TextMetrics metrics() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollSizes();

  shell::CIndexerView& view_;
};

}  // namespace desktop

#endif  // INDEXER_DESKTOP_TEXT_VIEW_H_

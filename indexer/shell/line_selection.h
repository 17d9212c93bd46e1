#ifndef INDEXER_SHELL_LINE_SELECTION_H_
#define INDEXER_SHELL_LINE_SELECTION_H_

#include <algorithm>
#include <cstddef>

namespace shell {

// The whole lines of the view a person has selected, for Copy: every line from the anchor
// (where the selection began: a click, the first Shift+key) to the focus (where it ends now: a
// drag, a Shift+click, further Shift+keys), both included, in either order.
class LineSelection {
 public:
  bool empty() const { return empty_; }
  void Clear() { empty_ = true; }

  // A click: `line` alone.
  void Select(std::size_t line) {
    anchor_ = focus_ = line;
    empty_ = false;
  }
  // A drag, a Shift+click or a Shift+key: from the anchor to `line` (`line` alone when nothing
  // is selected).
  void ExtendTo(std::size_t line) {
    if (empty_) anchor_ = line;
    focus_ = line;
    empty_ = false;
  }

  // Only when not empty.
  std::size_t focus() const { return focus_; }
  std::size_t first() const { return std::min(anchor_, focus_); }
  std::size_t last() const { return std::max(anchor_, focus_); }
  bool Contains(std::size_t line) const { return !empty_ && first() <= line && line <= last(); }

 private:
  bool empty_ = true;
  std::size_t anchor_ = 0;
  std::size_t focus_ = 0;
};

}  // namespace shell

#endif  // INDEXER_SHELL_LINE_SELECTION_H_

#ifndef INDEXER_SHELL_VIEW_LAYOUT_H_
#define INDEXER_SHELL_VIEW_LAYOUT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// How the main window's view lays out the document's text lines and how it scrolls: one line
// of the font's height per text line, only the visible ones drawn, every line within reach of
// the keyboard, the wheel and the scroll bars however long the text is.
//
// The scrollable area is (longest line length × column width + 2 × kTextMargin) wide, the text
// drawn kTextMargin in, and (height × lines) high; a scroll bar's range is what the area
// exceeds the view by, so the horizontal bar appears only when a line is wider than the view,
// and an empty text has no scrollable area at all. Steps: a line step is one line (one column
// across), a page step the visible height (width) less one line (column); the wheel moves three
// lines a notch; the first and the last line are one key away. Positions are pixels held within
// the range of an int (which a view reaches at some hundred million lines).
//
// A paint draws from the line under the scroll position (scroll y ÷ height), drawn at
// height × first + 1 in the area's coordinates, each further line one height lower, at most
// (client height ÷ height + 2) lines.

inline constexpr int kTextMargin = 2;
inline constexpr int kWheelLines = 3;  // per notch of the wheel

struct TextMetrics {
  int height;         // line height in pixels, > 0
  int average_width;  // width of one column: a single-byte character (a double-byte one is two)
};

// The view's client area in pixels.
struct ClientSize {
  int width;
  int height;
};

struct ScrollSizes {
  int total_width = 0, total_height = 0;
  int max_x = 0, max_y = 0;    // the largest scroll positions
  int page_x = 1, page_y = 1;  // page steps
  int line_x = 1, line_y = 1;  // line steps
};

// The scrollable area of `line_count` lines whose longest is `longest_length` bytes (line feed
// included, as the text lines count it: one column to spare after the text). No line: nothing
// to scroll (maxima 0).
ScrollSizes ScrollSizesOf(std::size_t line_count, int longest_length, TextMetrics metrics,
                          ClientSize client);

struct TextLayout {
  std::size_t first_line;  // index of the first line to draw
  int first_y;             // where it is drawn, in the scrollable area's coordinates
  int lines_to_draw;       // at most; drawing also stops at the last line
};

// The lines a paint draws at scroll position `scroll_y` in a client area `client_height`
// pixels high; nothing when there is no line.
std::optional<TextLayout> LayOutText(std::size_t line_count, TextMetrics metrics, int scroll_y,
                                     int client_height);

// What is drawn of a text line: the line without its final line feed, or the whole line when
// it does not end with one.
std::string_view DrawnText(std::string_view line);

// The line under `client_y` pixels down the client area at scroll position `scroll_y`, or
// nothing below the last line (or above the first).
std::optional<std::size_t> LineAt(int client_y, int scroll_y, TextMetrics metrics,
                                  std::size_t line_count);

// What the keys do.
enum class ScrollAction {
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kFirstLine,  // Home, Ctrl+Home
  kLastLine,   // End, Ctrl+End
  kColumnLeft,
  kColumnRight,
};

struct ScrollPosition {
  int x;
  int y;
  friend bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

// The scroll position after `action`, within the area.
ScrollPosition Scrolled(ScrollAction action, ScrollPosition position, const ScrollSizes& sizes);

// The vertical position after the wheel turned by `angle` (eighths of a degree, 120 a notch,
// positive away from the user: towards the first line).
int WheelScrolled(int angle, int y, const ScrollSizes& sizes);

// The line a selection's moving end goes to when `action` is taken with Shift held, from `line`
// in a text of `line_count` lines of which `lines_per_page` fit the view.
std::size_t MovedLine(ScrollAction action, std::size_t line, std::size_t line_count,
                      std::size_t lines_per_page);

// The vertical position that shows the whole of `line`: `y` itself when it already does, else
// the nearest one that does.
int YShowingLine(std::size_t line, int y, TextMetrics metrics, int client_height,
                 const ScrollSizes& sizes);

}  // namespace shell

#endif  // INDEXER_SHELL_VIEW_LAYOUT_H_

#ifndef INDEXER_SHELL_VIEW_LAYOUT_H_
#define INDEXER_SHELL_VIEW_LAYOUT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// How the main window's view lays out the document's text lines at a paint: one line of the
// font's height per text line, drawn from the left edge, only the visible ones.
//
// The scrollable area is (longest line length × average width + 20) wide and (height × lines)
// high; a page step is a tenth of it in each direction and a line step a tenth of a page step.
// The first line drawn is the one under the scroll position (scroll y ÷ height); it is drawn at
// height × first + 1 (at least 1) in the area's coordinates, each further line one height
// lower, and (client bottom ÷ height + 2) lines are drawn at most.
//
// The whole text can be scrolled into view: the scrollable height is not cut at a fixed limit,
// only held within the range of an int (which a view would reach at some hundred million lines).
struct TextMetrics {
  int height;         // character height in pixels, > 0
  int average_width;  // average character width in pixels
};

struct TextLayout {
  int total_width;
  int total_height;
  int page_x, page_y;
  int line_x, line_y;
  std::size_t first_line;  // index of the first line to draw
  int first_y;             // where it is drawn, in the scrollable area's coordinates
  int lines_to_draw;       // at most; drawing also stops at the last line
};

// The layout for `line_count` lines whose longest is `longest_length` bytes (line feed
// included), at scroll position `scroll_y`, in a client area whose bottom is `client_bottom`
// pixels down. Nothing (no drawing, scroll sizes left as they are) when there is no line.
std::optional<TextLayout> LayOutText(std::size_t line_count, int longest_length,
                                     TextMetrics metrics, int scroll_y, int client_bottom);

// What is drawn of a text line: the line without its final line feed, or the whole line when
// it does not end with one.
std::string_view DrawnText(std::string_view line);

}  // namespace shell

#endif  // INDEXER_SHELL_VIEW_LAYOUT_H_

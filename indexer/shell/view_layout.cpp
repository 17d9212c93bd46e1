/*
 * Arithmetic behind the text view. From the line count, the longest line's length, the font
 * metrics and the client size, it derives the scroll ranges and steps, the lines a paint covers,
 * the line under a pixel, and where a key or a wheel turn moves the view or a selection's line.
 * The ScrollSizes from ScrollSizesOf feed Scrolled, WheelScrolled and YShowingLine, each of which
 * clamps into its max_x and max_y. Products are taken in long long and clamped to int, so huge
 * texts saturate instead of wrapping.
 */
#include "shell/view_layout.h"

#include <algorithm>
#include <climits>

namespace shell {
namespace {

// Negatives become 0, and anything above INT_MAX becomes INT_MAX; for example, 16 × 500,000,000 +
// 1 becomes INT_MAX.
int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

// Where line `line` begins in the area (the first line one pixel down).
long long TopOf(std::size_t line, TextMetrics metrics) {
  return static_cast<long long>(metrics.height) * static_cast<long long>(line) + 1;
}

}  // namespace

ScrollSizes ScrollSizesOf(std::size_t line_count, int longest_length, TextMetrics metrics,
                          ClientSize client) {
  ScrollSizes sizes;
  // A zero or negative metric is taken as 1, so no step is ever 0.
  const int height = std::max(metrics.height, 1);
  const int column = std::max(metrics.average_width, 1);
  sizes.line_y = height;
  sizes.line_x = column;
  // A page step keeps one line of the previous page in view, but is at least one line: 400 − 16 =
  // 384 in a 400-pixel view.
  sizes.page_y = std::max(client.height - height, height);
  sizes.page_x = std::max(client.width - column, column);
  // No lines: the steps are set, but the sizes and maxima stay 0.
  if (line_count == 0) return sizes;
  // The line feed counted in a line's length stands for the cursor's column after it.
  const long long columns = std::max(longest_length, 0);
  // For example, 40 columns of 8 pixels plus two 2-pixel margins give 324.
  sizes.total_width = ClampToInt(columns * column + 2 * kTextMargin);
  // One pixel more than the lines, as the first is drawn one pixel down.
  sizes.total_height =
      ClampToInt(static_cast<long long>(height) * static_cast<long long>(line_count) + 1);
  // The range is only the excess over the view: 324 − 200 = 124, or 0 when the area fits.
  sizes.max_x = std::max(sizes.total_width - std::max(client.width, 0), 0);
  sizes.max_y = std::max(sizes.total_height - std::max(client.height, 0), 0);
  return sizes;
}

std::optional<TextLayout> LayOutText(std::size_t line_count, TextMetrics metrics, int scroll_y,
                                     int client_height) {
  if (line_count == 0 || metrics.height <= 0) return std::nullopt;
  const int h = metrics.height;
  TextLayout layout{};
  layout.first_line = static_cast<std::size_t>(std::max(scroll_y, 0) / h);
  layout.first_y = ClampToInt(TopOf(layout.first_line, metrics));
  // Two extra lines cover the lines only partly shown at the top and the bottom.
  layout.lines_to_draw = std::max(client_height, 0) / h + 2;
  return layout;
}

std::string_view DrawnText(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

std::optional<std::size_t> LineAt(int client_y, int scroll_y, TextMetrics metrics,
                                  std::size_t line_count) {
  if (metrics.height <= 0) return std::nullopt;
  const long long y = static_cast<long long>(scroll_y) + client_y - 1;
  if (y < 0) return std::nullopt;
  const auto line = static_cast<std::size_t>(y / metrics.height);
  if (line >= line_count) return std::nullopt;
  return line;
}

ScrollPosition Scrolled(ScrollAction action, ScrollPosition position, const ScrollSizes& sizes) {
  long long x = position.x;
  long long y = position.y;
  switch (action) {
    case ScrollAction::kLineUp:
      y -= sizes.line_y;
      break;
    case ScrollAction::kLineDown:
      y += sizes.line_y;
      break;
    case ScrollAction::kPageUp:
      y -= sizes.page_y;
      break;
    case ScrollAction::kPageDown:
      y += sizes.page_y;
      break;
    case ScrollAction::kFirstLine:
      y = 0;
      break;
    case ScrollAction::kLastLine:
      y = sizes.max_y;
      break;
    case ScrollAction::kColumnLeft:
      x -= sizes.line_x;
      break;
    case ScrollAction::kColumnRight:
      x += sizes.line_x;
      break;
  }
  // A step past either end lands on 0 or on the maximum instead of leaving the area.
  return {static_cast<int>(std::clamp<long long>(x, 0, sizes.max_x)),
          static_cast<int>(std::clamp<long long>(y, 0, sizes.max_y))};
}

int WheelScrolled(int angle, int y, const ScrollSizes& sizes) {
  // A notch of −120 moves 3 × 16 = 48 pixels, and since it is subtracted, y grows towards the last
  // line.
  const long long moved = static_cast<long long>(angle) * kWheelLines * sizes.line_y / 120;
  return static_cast<int>(std::clamp<long long>(y - moved, 0, sizes.max_y));
}

std::size_t MovedLine(ScrollAction action, std::size_t line, std::size_t line_count,
                      std::size_t lines_per_page) {
  if (line_count == 0) return 0;
  const std::size_t last = line_count - 1;
  const std::size_t page = std::max<std::size_t>(lines_per_page, 2) - 1;
  // A line beyond the end is first brought back to the last one.
  line = std::min(line, last);
  switch (action) {
    case ScrollAction::kLineUp:
      return line == 0 ? 0 : line - 1;
    case ScrollAction::kLineDown:
      return std::min(line + 1, last);
    case ScrollAction::kPageUp:
      return line < page ? 0 : line - page;
    case ScrollAction::kPageDown:
      return std::min(line + page, last);
    case ScrollAction::kFirstLine:
      return 0;
    case ScrollAction::kLastLine:
      return last;
    case ScrollAction::kColumnLeft:
    case ScrollAction::kColumnRight:
      break;
  }
  // The column keys leave the line unchanged.
  return line;
}

int YShowingLine(std::size_t line, int y, TextMetrics metrics, int client_height,
                 const ScrollSizes& sizes) {
  const long long top = TopOf(line, metrics) - 1;
  const long long bottom = TopOf(line, metrics) + metrics.height;
  long long shown = y;
  // Scrolls up when the line starts above the view, down when it ends below it, and otherwise
  // keeps y.
  if (top < shown) {
    shown = top;
  } else if (bottom > shown + client_height) {
    shown = bottom - client_height;
  }
  return static_cast<int>(std::clamp<long long>(shown, 0, sizes.max_y));
}

}  // namespace shell

#include "shell/view_layout.h"

#include <algorithm>
#include <climits>

namespace shell {
namespace {

int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

}  // namespace

std::optional<TextLayout> LayOutText(std::size_t line_count, int longest_length,
                                     TextMetrics metrics, int scroll_y, int client_bottom) {
  if (line_count == 0 || metrics.height <= 0) return std::nullopt;
  const int h = metrics.height;
  TextLayout layout{};
  layout.first_line = static_cast<std::size_t>(std::max(scroll_y, 0) / h);
  layout.first_y =
      ClampToInt(static_cast<long long>(h) * static_cast<long long>(layout.first_line) + 1);
  layout.lines_to_draw = std::max(client_bottom, 0) / h + 2;
  layout.total_width =
      ClampToInt(static_cast<long long>(std::max(longest_length, 0)) * metrics.average_width + 20);
  layout.total_height = ClampToInt(static_cast<long long>(h) * static_cast<long long>(line_count));
  layout.page_x = layout.total_width / 10;
  layout.page_y = layout.total_height / 10;
  layout.line_x = layout.page_x / 10;
  layout.line_y = layout.page_y / 10;
  return layout;
}

std::string_view DrawnText(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace shell

#include "ui/file_prompt.h"

#include <string_view>

#include "platform/shift_jis.h"

namespace ui {
namespace {

// The position of the next '|' at or after `at` that is a character of its own, not the second
// byte of a double-byte character (0x7C can be one); npos when there is none.
std::size_t FindBar(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    if (text[at] == '|') return at;
    at += platform::CharacterLengthAt(text, at);
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<FilePrompt::Filter> ParseFilterList(std::string_view bars) {
  std::vector<FilePrompt::Filter> filters;
  std::size_t at = 0;
  while (at < bars.size() && bars[at] != '|') {
    const std::size_t label_end = FindBar(bars, at);
    if (label_end == std::string_view::npos) break;
    const std::size_t pattern_end = FindBar(bars, label_end + 1);
    if (pattern_end == std::string_view::npos || pattern_end == label_end + 1) break;
    filters.push_back({std::string(bars.substr(at, label_end - at)),
                       std::string(bars.substr(label_end + 1, pattern_end - label_end - 1))});
    at = pattern_end + 1;
  }
  return filters;
}

}  // namespace ui

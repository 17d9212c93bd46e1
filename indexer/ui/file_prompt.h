#ifndef INDEXER_UI_FILE_PROMPT_H_
#define INDEXER_UI_FILE_PROMPT_H_

#include <string>
#include <vector>

namespace ui {

// The system's prompt for a file name: the open prompt asks for an existing file, the save
// prompt for a name to write. Texts and paths are code page 932.
struct FilePrompt {
  enum class Kind { kOpen, kSave };

  // One entry of the prompt's type list: a label and the wildcard pattern of the names it shows
  // ("一般用語", "FENG5*.*").
  struct Filter {
    std::string label;
    std::string pattern;
    friend bool operator==(const Filter&, const Filter&) = default;
  };

  Kind kind = Kind::kOpen;
  // The prompt's caption.
  std::string title;
  // What the name field holds when the prompt opens (may be empty, a name or a pattern).
  std::string initial_name;
  // The entries of the type list, in order; the prompt opens with `selected_filter` chosen.
  std::vector<Filter> filters;
  int selected_filter = 0;
};

// Splits a filter list in the system's notation, label and pattern pairs separated by vertical
// bars and ended by two ("英辞郎|英辞郎*.*|一般用語|FENG5*.*||"), into its entries. A label
// without a pattern is dropped; so is everything after the closing double bar.
std::vector<FilePrompt::Filter> ParseFilterList(std::string_view bars);

}  // namespace ui

#endif  // INDEXER_UI_FILE_PROMPT_H_

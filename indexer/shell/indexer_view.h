#ifndef INDEXER_SHELL_INDEXER_VIEW_H_
#define INDEXER_SHELL_INDEXER_VIEW_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/build_loop.h"
#include "shell/command_context.h"
#include "shell/line_selection.h"
#include "shell/view_layout.h"

namespace shell {

// CIndexerView: the main window's view without its window. It holds the handlers of the
// program's own commands and their enable rule, and lays out the document's text lines for the
// window that draws them (view_layout.h).
//
// Commands (command_ids.h) and what they run:
//   kBuildEnglishJapanese  CFengDicDlg, then the English-Japanese build
//   kBuildJapaneseEnglish  CJapEngDlg in mode 0, then the Japanese-English build
//   kBuildGeneric          CJapEngDlg in mode 1, then the generic build
//                          After "Finished!", a build that did not do all that was asked shows
//                          why (build_outcome_message.h, with the warning icon); one that made
//                          no index puts "Current"/"IndexDir" back as it was before its dialog,
//                          so that searches keep using the previous index.
//   kMerge, kWordList, kDump  the index commands with their messages
//   kTestSearch            CTestDlg, then the test search, which fills the document's text
//   kSearch                CSearchDlg, then the search (index_search_command.h), which fills
//                          the document's text the same way; the dialog opens with the keyword
//                          and kinds of entry of the view's last search. A pattern that matches
//                          too many words shows TooManyWordsMessage.
// Each is enabled only while the view is not busy (CommandContext::m_busy, which the commands
// set while they run); the about command follows the same rule. A dialog that does not end
// with OK ends the command with nothing done.
class CIndexerView {
 public:
  explicit CIndexerView(CommandContext& context) : context_(context) {}
  CIndexerView(const CIndexerView&) = delete;
  CIndexerView& operator=(const CIndexerView&) = delete;

  // Whether `command` is one of the view's (including the enable rule of the about command).
  static bool Handles(int command);
  // The enable rule: not while a command runs.
  bool IsEnabled(int command) const;
  // Runs one of the view's own commands (not the about command). File errors propagate.
  void Run(int command);

  void OnBuildEnglishJapanese();
  void OnBuildJapaneseEnglish();
  void OnBuildGeneric();
  void OnTestSearch();
  void OnSearch();

  // The document's text: its scrollable area in a client area of `client`, and the lines a
  // paint draws (nothing when the text is empty). See view_layout.h.
  ScrollSizes Sizes(TextMetrics metrics, ClientSize client);
  std::optional<TextLayout> Layout(TextMetrics metrics, int scroll_y, int client_height);

  // The lines a person has selected (line_selection.h), for Copy. The selection goes with the
  // text it was made in: once the document's lines change (a search, a file opened), nothing is
  // selected. `extend` is a drag, a Shift+click or a Shift+key.
  void SelectLine(std::size_t line, bool extend);
  void SelectAllLines();
  bool HasSelection() const;
  bool IsLineSelected(std::size_t line) const;
  // The line where the selection ends now, when there is one.
  std::optional<std::size_t> SelectionFocus() const;
  // What Copy puts on the clipboard (code page 932): the selected lines as drawn, in order,
  // each followed by a line feed.
  std::string SelectedText() const;

  // The text lines the view draws: the document's.
  const query::CExStringList& lines() const { return context_.document().lines(); }

  int busy() const { return context_.busy(); }

 private:
  void ReportBuild(const BuildReport& report, std::string_view previous_index);

  CommandContext& context_;
  // What the search dialog opens with: what the last search asked.
  struct LastSearch {
    std::string m_keyword;
    std::array<int, 4> m_entryTypes = {1, 1, 1, 1};
  } last_search_;
  LineSelection selection_;
  std::uint64_t selection_changes_ = 0;  // the lines' changes() when it was made
};

}  // namespace shell

#endif  // INDEXER_SHELL_INDEXER_VIEW_H_

#ifndef INDEXER_SHELL_INDEXER_VIEW_H_
#define INDEXER_SHELL_INDEXER_VIEW_H_

#include <optional>

#include "shell/command_context.h"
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
//   kMerge, kWordList, kDump  the index commands with their messages
//   kTestSearch            CTestDlg, then the test search, which fills the document's text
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

  // The document's text laid out for a paint (nothing when the text is empty).
  std::optional<TextLayout> Layout(TextMetrics metrics, int scroll_y, int client_bottom);

  // The text lines the view draws: the document's.
  const query::CExStringList& lines() const { return context_.document().lines(); }

  int busy() const { return context_.busy(); }

 private:
  CommandContext& context_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_INDEXER_VIEW_H_

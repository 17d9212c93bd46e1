/*
 * Routes the view's commands and keeps its text selection. Run checks the enable rule, then either
 * runs a dialog-driven handler or passes the shared context to a command function. The three build
 * handlers send the build's report and the dialog's earlier index directory to ReportBuild. The
 * search handler reloads and then stores the inputs of the view's last search. The selection is
 * stamped with the lines' change count, and every query checks that stamp, so a selection lapses
 * once the document's lines change.
 */
#include "shell/indexer_view.h"

#include <algorithm>

#include "building/profile_keys.h"
#include "shell/build_outcome_message.h"
#include "shell/command_ids.h"
#include "shell/dump_command.h"
#include "shell/english_japanese_build.h"
#include "shell/feng_dic_dlg.h"
#include "shell/index_search_command.h"
#include "shell/jap_eng_dlg.h"
#include "shell/merge_command.h"
#include "shell/search_dlg.h"
#include "shell/single_phase_build.h"
#include "shell/test_dlg.h"
#include "shell/test_search.h"
#include "shell/word_list_command.h"
#include "ui/dialog.h"

namespace shell {

bool CIndexerView::Handles(int command_id) {
  switch (command_id) {
    case command::kBuildEnglishJapanese:
    case command::kBuildJapaneseEnglish:
    case command::kBuildGeneric:
    case command::kMerge:
    case command::kWordList:
    case command::kDump:
    case command::kTestSearch:
    case command::kSearch:
    // This returns true, so the about command's enabled state follows IsEnabled, but Run's switch
    // has no case for it and does nothing with it.
    case command::kAppAbout:
      return true;
    default:
      return false;
  }
}

bool CIndexerView::IsEnabled(int command_id) const {
  // Handles comes first, so an id the view does not own is disabled whatever the context says.
  return Handles(command_id) && context_.IsCommandEnabled();
}

void CIndexerView::Run(int command_id) {
  // A command that arrives while the view is busy is dropped here; the handlers check again
  // because they are public and can be called directly.
  if (!IsEnabled(command_id)) return;
  switch (command_id) {
    case command::kBuildEnglishJapanese:
      OnBuildEnglishJapanese();
      break;
    case command::kBuildJapaneseEnglish:
      OnBuildJapaneseEnglish();
      break;
    case command::kBuildGeneric:
      OnBuildGeneric();
      break;
    case command::kMerge:
      RunMergeCommand(context_);
      break;
    case command::kWordList:
      RunWordListCommand(context_);
      break;
    case command::kDump:
      RunDumpCommand(context_);
      break;
    case command::kTestSearch:
      OnTestSearch();
      break;
    case command::kSearch:
      OnSearch();
      break;
    default:
      break;
  }
}

void CIndexerView::OnBuildEnglishJapanese() {
  if (!context_.IsCommandEnabled()) return;
  CFengDicDlg dialog(context_.application_profile());
  // Any result but OK returns before a build starts, so nothing is built or reported.
  if (dialog.DoModal(context_.ui()) != ui::DialogResult::kOk) return;
  ReportBuild(BuildEnglishJapanese(context_, dialog.values()), dialog.previous_index_directory());
}

void CIndexerView::OnBuildJapaneseEnglish() {
  if (!context_.IsCommandEnabled()) return;
  CJapEngDlg dialog(context_.application_profile(), building::BuildMode::kJapaneseEnglish);
  if (dialog.DoModal(context_.ui()) != ui::DialogResult::kOk) return;
  // The dialog stays in scope until ReportBuild returns, so the writer locks it took at OK are
  // held through the build and its report.
  ReportBuild(BuildJapaneseEnglish(context_, dialog.values()), dialog.previous_index_directory());
}

void CIndexerView::OnBuildGeneric() {
  if (!context_.IsCommandEnabled()) return;
  CJapEngDlg dialog(context_.application_profile(), building::BuildMode::kGeneric);
  if (dialog.DoModal(context_.ui()) != ui::DialogResult::kOk) return;
  ReportBuild(BuildGeneric(context_, dialog.values()), dialog.previous_index_directory());
}

void CIndexerView::ReportBuild(const BuildReport& report, std::string_view previous_index) {
  // A build that did not finish gets neither the index-directory restore nor the outcome message.
  if (!report.finished) return;
  KeepPreviousIndexDirectory(context_.application_profile(), report, previous_index);
  // BuildOutcomeMessage gives nullopt when there is nothing to report, and then no box is shown.
  if (const std::optional<std::string> message = BuildOutcomeMessage(report)) {
    context_.ui().ShowMessage(*message, ui::MessageIcon::kWarning);
  }
}

void CIndexerView::OnTestSearch() {
  if (!context_.IsCommandEnabled()) return;
  CTestDlg dialog(context_.application_profile());
  if (dialog.DoModal(context_.ui()) != ui::DialogResult::kOk) return;
  RunTestSearch(context_, dialog.m_keyword);
}

void CIndexerView::OnSearch() {
  if (!context_.IsCommandEnabled()) return;
  CSearchDlg dialog(context_.application_profile());
  // The dialog starts from the last search's inputs; before any search this is an empty keyword
  // with all four entry types at 1.
  dialog.m_keyword = last_search_.m_keyword;
  dialog.m_entryTypes = last_search_.m_entryTypes;
  if (dialog.DoModal(context_.ui()) != ui::DialogResult::kOk) return;
  // The inputs are stored only after OK, so a cancelled dialog leaves the last search as it was.
  last_search_.m_keyword = dialog.m_keyword;
  last_search_.m_entryTypes = dialog.m_entryTypes;
  SearchRequest request;
  request.keywords = SplitKeywords(dialog.m_keyword);
  request.types = dialog.Types();
  // Only the value 1 selects the tag form; any other value means false.
  request.tag_form = dialog.m_tagForm == 1;
  const SearchOutcome outcome = RunIndexSearch(context_, request);
  // The keyword is set only when a pattern matched too many words; the message names it with the
  // count found and the request's max_words limit.
  if (outcome.too_many_words_keyword) {
    context_.ui().ShowMessage(TooManyWordsMessage(*outcome.too_many_words_keyword,
                                                  outcome.too_many_words, request.max_words));
  }
}

ScrollSizes CIndexerView::Sizes(TextMetrics metrics, ClientSize client) {
  query::CExStringList& lines = context_.document().lines();
  // The longest length is requested only for non-empty lines; empty text has width 0.
  return ScrollSizesOf(lines.GetCount(), lines.IsEmpty() ? 0 : lines.GetLongestLength(), metrics,
                       client);
}

std::optional<TextLayout> CIndexerView::Layout(TextMetrics metrics, int scroll_y,
                                               int client_height) {
  return LayOutText(lines().GetCount(), metrics, scroll_y, client_height);
}

void CIndexerView::SelectLine(std::size_t line, bool extend) {
  // This return also keeps GetCount() - 1 from wrapping around on an empty list.
  if (lines().IsEmpty()) return;
  // A line past the end is clamped to the last one: with 10 lines, 25 becomes 9.
  line = std::min(line, lines().GetCount() - 1);
  // A stale selection, made in earlier lines, is cleared so an extend does not start from an
  // anchor in old text.
  if (!HasSelection()) selection_.Clear();
  if (extend) {
    selection_.ExtendTo(line);
  } else {
    selection_.Select(line);
  }
  // The selection is stamped with the lines' current change count, which HasSelection compares
  // later.
  selection_changes_ = lines().changes();
}

void CIndexerView::SelectAllLines() {
  if (lines().IsEmpty()) return;
  selection_.Select(0);
  selection_.ExtendTo(lines().GetCount() - 1);
  selection_changes_ = lines().changes();
}

bool CIndexerView::HasSelection() const {
  return !selection_.empty() && selection_changes_ == lines().changes();
}

bool CIndexerView::IsLineSelected(std::size_t line) const {
  return HasSelection() && selection_.Contains(line);
}

std::optional<std::size_t> CIndexerView::SelectionFocus() const {
  if (!HasSelection()) return std::nullopt;
  return selection_.focus();
}

std::string CIndexerView::SelectedText() const {
  std::string text;
  if (!HasSelection()) return text;
  for (std::size_t i = selection_.first(); i <= selection_.last() && i < lines().GetCount(); ++i) {
    text += DrawnText(lines()[i]);
    text += '\n';
  }
  return text;
}

}  // namespace shell

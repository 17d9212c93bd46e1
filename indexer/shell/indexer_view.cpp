#include "shell/indexer_view.h"

#include "platform/dialog.h"
#include "shell/command_ids.h"
#include "shell/dump_command.h"
#include "shell/english_japanese_build.h"
#include "shell/feng_dic_dlg.h"
#include "shell/jap_eng_dlg.h"
#include "shell/merge_command.h"
#include "shell/single_phase_build.h"
#include "shell/test_dlg.h"
#include "shell/test_search.h"
#include "shell/word_list_command.h"

namespace shell {
namespace {


}  // namespace

bool CIndexerView::Handles(int command_id) {
  switch (command_id) {
    case command::kBuildEnglishJapanese:
    case command::kBuildJapaneseEnglish:
    case command::kBuildGeneric:
    case command::kMerge:
    case command::kWordList:
    case command::kDump:
    case command::kTestSearch:
    case command::kAppAbout:
      return true;
    default:
      return false;
  }
}

bool CIndexerView::IsEnabled(int command_id) const {
  return Handles(command_id) && context_.IsCommandEnabled();
}

void CIndexerView::Run(int command_id) {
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
    default:
      break;
  }
}

void CIndexerView::OnBuildEnglishJapanese() {
  if (!context_.IsCommandEnabled()) return;
  CFengDicDlg dialog(context_.application_profile());
  if (dialog.DoModal(context_.ui()) != platform::DialogResult::kOk) return;
  BuildEnglishJapanese(context_, dialog.values());
}

void CIndexerView::OnBuildJapaneseEnglish() {
  if (!context_.IsCommandEnabled()) return;
  CJapEngDlg dialog(context_.application_profile(), building::BuildMode::kJapaneseEnglish);
  if (dialog.DoModal(context_.ui()) != platform::DialogResult::kOk) return;
  BuildJapaneseEnglish(context_, dialog.values());
}

void CIndexerView::OnBuildGeneric() {
  if (!context_.IsCommandEnabled()) return;
  CJapEngDlg dialog(context_.application_profile(), building::BuildMode::kGeneric);
  if (dialog.DoModal(context_.ui()) != platform::DialogResult::kOk) return;
  BuildGeneric(context_, dialog.values());
}

void CIndexerView::OnTestSearch() {
  if (!context_.IsCommandEnabled()) return;
  CTestDlg dialog(context_.application_profile());
  if (dialog.DoModal(context_.ui()) != platform::DialogResult::kOk) return;
  RunTestSearch(context_, dialog.m_keyword);
}

std::optional<TextLayout> CIndexerView::Layout(TextMetrics metrics, int scroll_y,
                                               int client_bottom) {
  query::CExStringList& lines = context_.document().lines();
  return LayOutText(lines.GetCount(), lines.GetLongestLength(), metrics, scroll_y, client_bottom);
}

}  // namespace shell

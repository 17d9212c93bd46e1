#include "shell/feng_dic_dlg.h"

#include <optional>
#include <utility>

#include "building/profile_keys.h"
#include "platform/current_directory.h"
#include "platform/windows_path.h"
#include "shell/control_ids.h"
#include "shell/directory_box.h"
#include "shell/get_dir_dialog.h"
#include "shell/index_directory_lock.h"
#include "ui/file_prompt.h"
#include "ui/ui_text.h"

namespace shell {
namespace {

namespace id = control::dictionary_selection;

using Values = building::FengDicValues;

// The file browse buttons and the value each one sets.
struct BrowseButton {
  int id;
  std::string Values::*member;
};
constexpr BrowseButton kBrowseButtons[] = {
    {id::kBrowseFileNames, &Values::m_fileNames},
    {id::kBrowseTech, &Values::m_tech},
    {id::kBrowseProper, &Values::m_proper},
    {id::kBrowseRyaku, &Values::m_ryaku},
    {id::kBrowseHoi, &Values::m_hoi},
    {id::kBrowseBiling, &Values::m_biling},
};

// The caption of the file prompt: the system's open prompt, as its Japanese edition words it.
const std::string& OpenPromptTitle() { return ui::Cp932Text("開く"); }

// The file prompt's filter, in the system's notation of label and pattern pairs: the dictionary
// families by name.
const std::string& FileFilter() {
  return ui::Cp932Text(
      "英辞郎|英辞郎*.*|専辞郎|専辞郎*.*|名辞郎|名辞郎*.*|略語郎|略辞郎*.*|一般用語|FENG5*.*|"
      "専門用語|FENTEC*.*|固有名詞|FENG固名.*|略語|FENG略語.*||");
}

// After the families, every file: none of them lists the proper-noun and abbreviation files
// (FENGKOYU.TXT, FENGRYAK.TXT).
ui::FilePrompt::Filter AllFilesFilter() { return {ui::Cp932Text("すべてのファイル"), "*.*"}; }

}  // namespace

CFengDicDlg::CFengDicDlg(platform::Profile& application_profile)
    : Dialog(dialog_id::kDictionarySelection), profile_(application_profile) {}

void CFengDicDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(id::kDirectoryEdit, values_.m_directory);
  exchange.Text(id::kFileNamesEdit, values_.m_fileNames);
  exchange.Text(id::kIndexDirEdit, values_.m_indexDir);
  exchange.Text(id::kHoiEdit, values_.m_hoi);
  exchange.Text(id::kBilingEdit, values_.m_biling);
  exchange.Text(id::kProperEdit, values_.m_proper);
  exchange.Text(id::kRyakuEdit, values_.m_ryaku);
  exchange.Text(id::kTechEdit, values_.m_tech);
}

void CFengDicDlg::OnInitDialog() {
  values_ = building::FengDicValues::Load(profile_);
  UpdateData(false);
}

void CFengDicDlg::OnOK() {
  UpdateData(true);
  // Typed directories become the values a build can use ("C:\...\"); one that cannot stays in
  // its box with the reason.
  for (const auto& [box, directory] : {std::pair{id::kDirectoryEdit, &values_.m_directory},
                                       {id::kIndexDirEdit, &values_.m_indexDir}}) {
    if (const std::optional<std::string> problem = TakeTypedDirectory(*directory)) {
      UpdateData(false);
      ShowMessage(*problem);
      SetFocus(box);
      return;
    }
  }
  UpdateData(false);
  // The build that OK starts writes into the index directory: while another process does,
  // the command ends here, with nothing saved.
  if (!LockForBuildFromDialog(profile_, values_.m_indexDir, ui(), index_lock_)) {
    EndDialog(ui::DialogResult::kCancel);
    return;
  }
  previous_index_directory_ =
      building::ReadString(profile_, building::profile_keys::kCurrentIndexDir);
  values_.Save(profile_);
  EndDialog(ui::DialogResult::kOk);
}

void CFengDicDlg::OnControlEvent(int control_id, ui::ControlEvent event) {
  if (event != ui::ControlEvent::kClicked) return;
  if (control_id == id::kChooseDirectory) {
    OnChooseDirectory(values_.m_directory);
  } else if (control_id == id::kChooseIndexDirectory) {
    OnChooseDirectory(values_.m_indexDir);
  } else {
    for (const BrowseButton& button : kBrowseButtons) {
      if (button.id == control_id) OnBrowse(button.id);
    }
  }
}

void CFengDicDlg::OnBrowse(int button_id) {
  UpdateData(true);
  std::string* member = nullptr;
  for (const BrowseButton& button : kBrowseButtons) {
    if (button.id == button_id) member = &(values_.*button.member);
  }
  if (member == nullptr) return;
  // So that the prompt opens in the dictionary directory; a failure goes unnoticed.
  if (!values_.m_directory.empty()) platform::ChangeCurrentDirectory(values_.m_directory);

  ui::FilePrompt prompt;
  prompt.kind = ui::FilePrompt::Kind::kOpen;
  prompt.title = OpenPromptTitle();
  prompt.initial_name = *member;
  prompt.filters = ui::ParseFilterList(FileFilter());
  prompt.filters.push_back(AllFilesFilter());
  prompt.selected_filter = 0;
  const std::optional<std::string> chosen = ui().PromptForFile(prompt);
  if (!chosen) return;
  *member = std::string(platform::BaseNameOf(*chosen));
  if (button_id == id::kBrowseFileNames) values_.m_directory = platform::DirectoryOf(*chosen);
  UpdateData(false);
}

void CFengDicDlg::OnChooseDirectory(std::string& member) {
  UpdateData(true);
  if (CGetDirDialog::Choose(ui(), member)) UpdateData(false);
}

}  // namespace shell

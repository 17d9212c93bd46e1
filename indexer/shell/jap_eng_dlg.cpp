/*
 * Collects a Japanese-English or generic build's source directory, file name and index directory.
 * The constructor's mode picks the label and the profile values loaded at init. OK runs its steps
 * in this order: read the boxes, validate, normalize the typed directories, lock, record the
 * previous index directory, save.
 */
#include "shell/jap_eng_dlg.h"

#include <optional>
#include <utility>

#include "building/profile_keys.h"
#include "shell/control_ids.h"
#include "shell/directory_box.h"
#include "shell/get_dir_dialog.h"
#include "shell/index_directory_lock.h"

namespace shell {
namespace {

namespace id = control::file_selection;

}  // namespace

CJapEngDlg::CJapEngDlg(platform::Profile& application_profile, building::BuildMode mode)
    : Dialog(dialog_id::kFileSelection), profile_(application_profile) {
  values_.m_mode = mode;
}

void CJapEngDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(id::kDirNameEdit, values_.m_dirName);
  exchange.Text(id::kFileNameEdit, values_.m_fileName);
  exchange.Text(id::kIndexDirEdit, values_.m_indexDir);
}

void CJapEngDlg::OnInitDialog() {
  controls().SetText(id::kModeLabel, building::JapEngValues::ModeLabel(values_.m_mode));
  // The label is set from the mode first, because Load replaces all of values_.
  values_ = building::JapEngValues::Load(profile_, values_.m_mode);
  UpdateData(false);
}

void CJapEngDlg::OnOK() {
  // The boxes are read into values_ before validation, so the check sees what was typed.
  UpdateData(true);
  if (const std::optional<std::string> message = values_.ValidationMessage()) {
    ShowMessage(*message);
    return;
  }
  // Typed directories become the values a build can use ("C:\...\").
  for (const auto& [box, directory] : {std::pair{id::kDirNameEdit, &values_.m_dirName},
                                       {id::kIndexDirEdit, &values_.m_indexDir}}) {
    // TakeTypedDirectory rewrites the value in place. The source directory is handled before the
    // index directory, and the first problem stops OK, refreshes the boxes and focuses the failing
    // one.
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
    // A refused lock ends with Cancel, so the caller starts no build.
    EndDialog(ui::DialogResult::kCancel);
    return;
  }
  // This is read before Save, so it holds the index directory from before this dialog.
  previous_index_directory_ =
      building::ReadString(profile_, building::profile_keys::kCurrentIndexDir);
  values_.Save(profile_);
  EndDialog(ui::DialogResult::kOk);
}

void CJapEngDlg::OnControlEvent(int control_id, ui::ControlEvent event) {
  if (event != ui::ControlEvent::kClicked) return;
  if (control_id == id::kChooseDirectory) {
    OnChooseDirectory(values_.m_dirName);
  } else if (control_id == id::kChooseIndexDirectory) {
    OnChooseDirectory(values_.m_indexDir);
  }
}

void CJapEngDlg::OnChooseDirectory(std::string& member) {
  // The boxes are read first so that typed text in the other boxes survives the refresh; a
  // cancelled chooser skips the refresh.
  UpdateData(true);
  if (CGetDirDialog::Choose(ui(), member)) UpdateData(false);
}

}  // namespace shell

#ifndef INDEXER_SHELL_JAP_ENG_DLG_H_
#define INDEXER_SHELL_JAP_ENG_DLG_H_

#include <string>

#include "building/jap_eng_values.h"
#include "platform/profile.h"
#include "shell/index_directory_lock.h"
#include "ui/dialog.h"

namespace shell {

// CJapEngDlg: the file selection of the Japanese-English and generic builds
// (dialog_id::kFileSelection; its controls are control::file_selection, control_ids.h). It opens
// with the mode's label in kModeLabel and the mode's values of the application profile
// (building::JapEngValues::Load); OK checks the file name, the directory and the index directory in
// that order (JapEngValues::ValidationMessage: the message is shown and the dialog stays open),
// turns the two directories as typed into the values a build can use (as CFengDicDlg does,
// directory_box.h), then locks the profile and the index directory as CFengDicDlg does (a refusal
// ends the dialog with Cancel, nothing saved), saves them (JapEngValues::Save) and ends with OK.
// The buttons kChooseDirectory and kChooseIndexDirectory open CGetDirDialog on their box's value
// and put the chosen directory there; Cancel there changes nothing.
class CJapEngDlg : public ui::Dialog {
 public:
  CJapEngDlg(platform::Profile& application_profile, building::BuildMode mode);

  // The values after OK.
  const building::JapEngValues& values() const { return values_; }
  // What "Current"/"IndexDir" held when OK locked the profile, before it saved the values: the
  // index that stays current when the build makes none (KeepPreviousIndexDirectory).
  const std::string& previous_index_directory() const { return previous_index_directory_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnControlEvent(int control_id, ui::ControlEvent event) override;
  void DoDataExchange(ui::DataExchange& exchange) override;

 private:
  void OnChooseDirectory(std::string& member);

  platform::Profile& profile_;
  building::JapEngValues values_;
  // The profile's and the index directory's locks, which OK takes before it saves: the dialog
  // lives as long as the build it starts, so the locks hold for the whole build.
  WriterLocks index_lock_;
  std::string previous_index_directory_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_JAP_ENG_DLG_H_

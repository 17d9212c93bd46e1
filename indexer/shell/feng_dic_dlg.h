#ifndef INDEXER_SHELL_FENG_DIC_DLG_H_
#define INDEXER_SHELL_FENG_DIC_DLG_H_

#include <string>

#include "building/feng_dic_values.h"
#include "platform/profile.h"
#include "shell/index_directory_lock.h"
#include "ui/dialog.h"

namespace shell {

// CFengDicDlg: the dictionary selection of the English-Japanese build
// (dialog_id::kDictionarySelection; its controls are control::dictionary_selection,
// control_ids.h). It opens with the values of the application profile
// (building::FengDicValues::Load: first-run defaults "FENG5*.*" and the current directory); OK
// takes the boxes, turns the two directories as typed into the values a build can use
// ("/home/me/idx" or "C:\home\me\idx" becomes "C:\home\me\idx\", directory_box.h; one that cannot,
// on another drive, is refused with the reason and the dialog stays open), saves them
// (FengDicValues::Save) and ends with OK; nothing else is checked. Since OK starts a build, it
// first locks the profile and the index directory (index_directory_lock.h): while another
// process writes through the profile or in the directory, the refusal is shown and the dialog
// ends with Cancel, nothing saved.
//
// The six file browse buttons (kBrowseFileNames, kBrowseTech, kBrowseProper, kBrowseRyaku,
// kBrowseHoi, kBrowseBiling) take the boxes, make the dictionary directory current when it is
// not empty (the change outlasts the dialog; a directory that does not exist is ignored), and
// open the file prompt ("開く") with the box's text as the initial name and the dictionary
// families' eight filter entries, the first selected, then one for every file
// ("すべてのファイル", *.*). A chosen file's name without directory goes into the button's box;
// kBrowseFileNames also sets the dictionary directory to DirectoryOf the chosen path
// (upper-cased). A cancelled prompt changes nothing.
//
// The directory buttons open CGetDirDialog on the box of their own row: kChooseDirectory, beside
// the dictionary directory box, sets the dictionary directory; kChooseIndexDirectory, beside the
// index directory box, sets the index directory. Cancel there changes nothing.
class CFengDicDlg : public ui::Dialog {
 public:
  explicit CFengDicDlg(platform::Profile& application_profile);

  // The values after OK (the boxes as the user left them).
  const building::FengDicValues& values() const { return values_; }
  // What "Current"/"IndexDir" held when OK locked the profile, before it saved the values: the
  // index that stays current when the build makes none (KeepPreviousIndexDirectory).
  const std::string& previous_index_directory() const { return previous_index_directory_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnControlEvent(int control_id, ui::ControlEvent event) override;
  void DoDataExchange(ui::DataExchange& exchange) override;

 private:
  void OnBrowse(int button_id);
  void OnChooseDirectory(std::string& member);

  platform::Profile& profile_;
  building::FengDicValues values_;
  // The profile's and the index directory's locks, which OK takes before it saves: the dialog
  // lives as long as the build it starts, so the locks hold for the whole build.
  WriterLocks index_lock_;
  std::string previous_index_directory_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_FENG_DIC_DLG_H_

#ifndef INDEXER_SHELL_GET_DIR_DIALOG_H_
#define INDEXER_SHELL_GET_DIR_DIALOG_H_

#include <string>

#include "ui/dialog.h"

namespace shell {

// CGetDirDialog: the directory chooser (dialog_id::kDirectoryChooser; its controls are
// control::directory_chooser, control_ids.h). The caller sets m_path to the starting directory
// and runs the dialog; after OK m_path holds what the edit box (kPathEdit) holds, as the value a
// build can use: a directory typed there in host form ("/home/me/idx") or Windows form, with or
// without its final backslash, becomes "C:\home\me\idx" (directory_box.h); one that cannot
// (another drive) is refused with the reason and the dialog stays open.
//
// Opening lists the drives (kDriveList: "[-c-]"), and the subdirectories with "[..]" (kDirList)
// and the files (kFileList) of m_path through the platform's listing (directory_listing.h);
// m_path is first taken as OK takes the box, so that a directory typed without its final backslash
// lists its own contents. When m_path is empty, or its listing yields neither a subdirectory nor a
// file, the current directory with a trailing backslash is tried once instead; when that yields
// nothing either, the box is left empty.
//
// Double clicks move through the file system, refresh both lists and show the new path:
//   - "[..]" moves to the parent (the path without its last byte, cut by _GetDirectory);
//   - "[NAME]" appends "NAME\" (the item up to its first ']' character; a 0x5D that is the second
//     byte of a double-byte character is part of the name);
//   - a drive whose letter differs from the path's first byte moves to that drive's current
//     directory; the drive of the path itself only refreshes the lists.
// After a double click the path is upper-cased (ASCII letters only) and ends in a backslash. It
// still names the real folder, since the platform resolves names with letter case ignored.
// Double clicks work from the path the lists were filled from: text typed into the box before
// is replaced.
// A double click in the file list does nothing.
//
// The dialog is centred on the screen when it opens (CentredOnScreen, dialog_template.h); the
// user interface that draws it does that.
class CGetDirDialog : public ui::Dialog {
 public:
  CGetDirDialog();

  std::string m_path;

  // What the browse buttons of the build dialogs do: runs the chooser on `ui` starting at
  // `directory` and, when it ends with OK, stores the chosen directory there. True on OK.
  static bool Choose(ui::UserInterface& ui, std::string& directory);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnControlEvent(int control_id, ui::ControlEvent event) override;
  void DoDataExchange(ui::DataExchange& exchange) override;

 private:
  // Lists the subdirectories and files of m_path, replacing what the two lists held.
  void RefreshLists();
  bool ListsAreEmpty() const;
  void OnDblclkDirList();
  void OnDblclkDriveList();

  std::string m_driveText;  // selection of the drive list
  std::string m_dirText;    // selection of the directory list
};

}  // namespace shell

#endif  // INDEXER_SHELL_GET_DIR_DIALOG_H_

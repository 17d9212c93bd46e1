#include "shell/get_dir_dialog.h"

#include <optional>
#include <vector>

#include "platform/current_directory.h"
#include "platform/directory_listing.h"
#include "platform/shift_jis.h"
#include "shell/control_ids.h"
#include "shell/directory_box.h"
#include "zentu/zentu.h"

namespace shell {
namespace {

namespace id = control::directory_chooser;

// The file pattern of every listing.
constexpr char kFilter[] = "*.*";

// The current directory of `drive` ('A' is 1), with exactly one trailing backslash: the drive
// is made current, its directory read, and the previous drive made current again. Only C:
// exists, so another letter reads the directory of C:, the drive that stays current.
std::string CurrentDirectoryOfDrive(char drive) {
  const int previous = platform::CurrentDrive();
  platform::ChangeCurrentDrive(drive - 0x40);
  std::string directory = platform::CurrentDirectoryPrefix();
  platform::ChangeCurrentDrive(previous);
  return directory;
}

}  // namespace

CGetDirDialog::CGetDirDialog() : Dialog(dialog_id::kDirectoryChooser) {
  for (int list : {id::kDriveList, id::kDirList, id::kFileList}) controls().SetSorted(list, true);
}

void CGetDirDialog::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(id::kPathEdit, m_path);
  exchange.SelectedItem(id::kDriveList, m_driveText);
  exchange.SelectedItem(id::kDirList, m_dirText);
}

void CGetDirDialog::RefreshLists() {
  const std::string pattern = m_path + kFilter;
  controls().ClearItems(id::kDirList);
  controls().ClearItems(id::kFileList);
  for (std::string& item : platform::ListSubdirectories(pattern)) {
    controls().AddItem(id::kDirList, std::move(item));
  }
  for (std::string& name : platform::ListFiles(pattern)) {
    controls().AddItem(id::kFileList, std::move(name));
  }
}

bool CGetDirDialog::ListsAreEmpty() const {
  return controls().Items(id::kDirList).empty() && controls().Items(id::kFileList).empty();
}

void CGetDirDialog::OnInitDialog() {
  UpdateData(false);
  for (std::string& drive : platform::ListDrives()) {
    controls().AddItem(id::kDriveList, std::move(drive));
  }

  if (!m_path.empty()) {
    // A directory typed into a build dialog's box is listed as the build would take it.
    std::string typed = m_path;
    if (!TakeTypedDirectory(typed)) m_path = typed;
    RefreshLists();
    if (!ListsAreEmpty()) {
      UpdateData(false);
      return;
    }
  }
  // An empty or unlistable path: the current directory, once (unless the system cannot tell
  // what it is, when it has been removed).
  m_path = platform::CurrentDirectoryPrefix();
  if (!m_path.empty()) RefreshLists();
  if (ListsAreEmpty()) m_path.clear();
  UpdateData(false);
}

void CGetDirDialog::OnOK() {
  UpdateData(true);
  if (const std::optional<std::string> problem = TakeTypedDirectory(m_path)) {
    ShowMessage(*problem);
    SetFocus(id::kPathEdit);
    return;
  }
  UpdateData(false);
  EndDialog(ui::DialogResult::kOk);
}

void CGetDirDialog::OnControlEvent(int control_id, ui::ControlEvent event) {
  if (event != ui::ControlEvent::kDoubleClicked) return;
  if (control_id == id::kDirList) {
    OnDblclkDirList();
  } else if (control_id == id::kDriveList) {
    OnDblclkDriveList();
  }
}

void CGetDirDialog::OnDblclkDirList() {
  std::string item = controls().SelectedItem(id::kDirList);
  if (item.empty()) return;
  platform::UpperCaseInPlace(item);
  if (item != "[..]") {
    // The name runs from after the opening bracket to the first ']' that is a character of its
    // own, which becomes the backslash after it.
    for (std::size_t i = 1; i < item.size(); i += platform::CharacterLengthAt(item, i)) {
      if (item[i] == ']') {
        m_path += item.substr(1, i - 1);
        m_path += '\\';
        break;
      }
    }
  } else if (!m_path.empty()) {
    m_path.pop_back();  // the trailing backslash
    std::vector<char> parent(m_path.size() + 1);
    _GetDirectory(m_path.c_str(), parent.data());
    m_path = parent.data();
  }
  platform::UpperCaseInPlace(m_path);
  RefreshLists();
  UpdateData(false);
}

void CGetDirDialog::OnDblclkDriveList() {
  std::string item = controls().SelectedItem(id::kDriveList);
  if (item.size() < 3) return;
  platform::UpperCaseInPlace(item);
  const char drive = item[2];
  if (m_path.empty() || m_path[0] != drive) m_path = CurrentDirectoryOfDrive(drive);
  RefreshLists();
  UpdateData(false);
}

bool CGetDirDialog::Choose(ui::UserInterface& ui, std::string& directory) {
  CGetDirDialog chooser;
  chooser.m_path = directory;
  if (chooser.DoModal(ui) != ui::DialogResult::kOk) return false;
  directory = chooser.m_path;
  return true;
}

}  // namespace shell

#include "shell/index_directory_lock.h"

#include "platform/file.h"
#include "platform/file_error.h"
#include "shell/file_error_text.h"
#include "store/consolidation.h"

namespace shell {

platform::DirectoryLock LockIndexDirectory(std::string_view directory) {
  platform::DirectoryLock lock = platform::DirectoryLock::Acquire(directory);
  if (lock.held()) {
    platform::RemoveStaleTemporaries(directory);
    store::RemoveSpillFiles(directory);
  }
  return lock;
}

bool LockIndexDirectoryFromDialog(std::string_view directory, platform::UserInterface& ui,
                                  platform::DirectoryLock& lock) {
  try {
    lock = LockIndexDirectory(directory);
  } catch (const platform::FileError& error) {
    ui.ShowMessage(FileErrorMessage(error), platform::MessageIcon::kWarning);
    return false;
  }
  return true;
}

}  // namespace shell

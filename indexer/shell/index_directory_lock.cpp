#include "shell/index_directory_lock.h"

#include "platform/file.h"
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

}  // namespace shell

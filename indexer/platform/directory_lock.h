#ifndef INDEXER_PLATFORM_DIRECTORY_LOCK_H_
#define INDEXER_PLATFORM_DIRECTORY_LOCK_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"

namespace platform {

// An exclusive lock on a directory, held by an operation that writes into it for its whole run,
// so that two processes never write one index at once. It is an advisory flock() on the file
// kLockFileName in the directory; the system releases it when the process ends, however it
// ends, so a killed process never leaves the directory locked. The lock file stays (empty); its
// name begins with a period, so no listing ever yields it.
//
// Between processes (and between open files of one process that bypass this class) the lock is
// exclusive: Acquire refuses at once with DirectoryInUseError while another holds it. Within
// this process, locks of one directory are shared: a command that already holds the directory
// may acquire it again (as a build does after its front end took the lock), and the directory
// is released when the last DirectoryLock of it goes.
//
// A directory that does not exist, or in which the lock file can be neither created nor opened,
// is not locked: nothing can be written into it either, and the operation learns that from its
// own first write. Not for several threads.
class DirectoryLock {
 public:
  static constexpr std::string_view kLockFileName = ".indexer-lock";

  // Locks the directory named by the program path `directory` (a plain prefix such as
  // "C:\IDX\"; empty for the current directory). Throws DirectoryInUseError when another
  // process holds it, FileError when locking fails for another reason.
  static DirectoryLock Acquire(std::string_view directory);

  DirectoryLock() = default;  // holds nothing

  // Whether the lock is held (false for a directory that could not be locked, see above).
  bool held() const { return held_ != nullptr; }

 private:
  struct Held;
  // The directories this process holds, to share a lock within the process.
  static std::vector<std::weak_ptr<Held>>& HeldDirectories();
  explicit DirectoryLock(std::shared_ptr<Held> held) : held_(std::move(held)) {}
  std::shared_ptr<Held> held_;
};

// Another process holds the lock of a directory. Its what() is the one text every front end
// shows, naming the directory by its program path:
//   another build, merge, word list or dump is running in the index directory C:\IDX\; try
//   again when it has finished
class DirectoryInUseError : public FileError {
 public:
  explicit DirectoryInUseError(std::string directory);
};

}  // namespace platform

#endif  // INDEXER_PLATFORM_DIRECTORY_LOCK_H_

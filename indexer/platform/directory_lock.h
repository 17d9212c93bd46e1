#ifndef INDEXER_PLATFORM_DIRECTORY_LOCK_H_
#define INDEXER_PLATFORM_DIRECTORY_LOCK_H_

#include <chrono>
#include <string>
#include <string_view>

#include "platform/process_lock.h"

namespace platform {

// The lock of an index directory (process_lock.h), so that two processes never write one index
// at once and a search never reads one while it is written. Every operation that writes into
// the directory holds it as a writer for its whole run; a search holds it as a reader. Its
// files are kLockFileName (the writer file, locked by every version of this program) and
// kReadLockFileName in the directory; their names begin with a period, so no listing ever
// yields them, and they stay (empty).
//
// A directory that does not exist is not locked (nothing can be written into it either, and the
// operation learns that from its own first write). A lock file that is not a regular file or
// cannot be opened throws LockFileError. Within this process, locks of one directory are shared
// (a command that already holds the directory may acquire it again, as a build does after its
// front end took the lock), whatever the spelling of its path.
class DirectoryLock {
 public:
  static constexpr std::string_view kLockFileName = ".indexer-lock";
  static constexpr std::string_view kReadLockFileName = ".indexer-read-lock";

  // Locks the directory named by the program path `directory` (a plain prefix such as
  // "C:\IDX\"; empty for the current directory) for writing. Throws DirectoryInUseError at
  // once when another process writes there, and InUseError when searches still read there
  // after `wait_for_readers`.
  static DirectoryLock Acquire(std::string_view directory,
                               std::chrono::milliseconds wait_for_readers);
  // Locks it for reading, waiting up to `wait` while another process writes there; then
  // throws InUseError, whose text names the directory and says how long the wait was.
  static DirectoryLock AcquireForReading(std::string_view directory,
                                         std::chrono::milliseconds wait);

  DirectoryLock() = default;  // holds nothing

  // Whether a lock is held (false for a directory that does not exist, or for a reader of a
  // directory where no lock can be taken).
  bool held() const { return lock_.held(); }

 private:
  explicit DirectoryLock(ProcessLock lock) : lock_(std::move(lock)) {}
  ProcessLock lock_;
};

// Another process writes in a directory. Its what() is the one text every front end shows,
// naming the directory by its program path:
//   another build, merge, word list or dump is running in the index directory C:\IDX\; try
//   again when it has finished
class DirectoryInUseError : public InUseError {
 public:
  explicit DirectoryInUseError(std::string directory);
};

}  // namespace platform

#endif  // INDEXER_PLATFORM_DIRECTORY_LOCK_H_

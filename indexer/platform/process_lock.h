#ifndef INDEXER_PLATFORM_PROCESS_LOCK_H_
#define INDEXER_PLATFORM_PROCESS_LOCK_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_error.h"

namespace platform {

// A lock between processes on something kept in a host folder (an index directory, a profile):
// one writer at a time, or any number of readers, never both. It is made of two hidden files
// in the folder, each locked with flock(), which the system releases when the process ends,
// however it ends (kill -9 included), so a killed holder never leaves anything locked:
//   - the writer file, which a writer holds exclusively for its whole run: a second writer is
//     refused at once (after a few milliseconds, for a reader's glance at it to pass);
//   - the reader file, which readers hold shared while they read, and which a writer holds
//     exclusively as well, taken once the readers that were reading have finished (it waits
//     for them, up to the time it is given).
// A reader waits while a writer holds the writer file, even before the writer holds the
// reader file, so that a stream of readers cannot keep a writer out; it gives up after the
// time it is given. Either waits with the message-pump step, and an interruption
// (interruption.h) ends the wait.
//
// Lock files fail closed: a lock file that is a symbolic link (dangling or not), a directory,
// a FIFO or anything but a regular file, or that cannot be opened (another user's file without
// permission), throws LockFileError; a symbolic link is never followed. A folder that does not
// exist is not locked (nothing can be written there either). In a folder where the reader file
// can be neither opened nor created (a read-only index) and no writer file exists, a reader
// reads without a lock: no writer of this program can have been there.
//
// Within one process, locks of the same place are shared: a writer or a reader that the
// process already holds is handed out again (a reader is handed the process's writer lock),
// and the files are released when the last ProcessLock of the place goes. A process must not
// ask to write what it holds for reading: that waits for its own reader. Not for several
// threads.
class ProcessLock {
 public:
  // Where the lock lives: the two file names in a host folder.
  struct Place {
    std::string host_folder;
    std::string writer_file;
    std::string reader_file;
  };

  enum class Outcome {
    kHeld,           // the lock is held, or the folder needs none (see held())
    kWriterAtWork,   // another process writes
    kReadersAtWork,  // a writer only: readers were still reading when the wait ran out
  };

  // Takes the lock as a writer. `wait_for_readers` is how long to wait for readers to finish.
  static ProcessLock AcquireForWriting(const Place& place,
                                       std::chrono::milliseconds wait_for_readers,
                                       Outcome& outcome);
  // Takes the lock as a reader, waiting up to `wait` for a writer to finish. Performs the
  // message-pump step while it waits.
  static ProcessLock AcquireForReading(const Place& place, std::chrono::milliseconds wait,
                                       Outcome& outcome);

  ProcessLock() = default;  // holds nothing

  // Whether a lock is held: false for a folder that does not exist, for a refused request and
  // for a reader in a folder where no lock can be taken.
  bool held() const { return held_ != nullptr; }

 private:
  struct Held;
  static std::vector<std::weak_ptr<Held>>& HeldLocks();
  // A lock this process holds already on the files `writer_file` names in the folder of device
  // `device` and inode `inode` (only a writer's, when `writers_only`); null when none is.
  static std::shared_ptr<Held> FindHeld(std::uint64_t device, std::uint64_t inode,
                                        const std::string& writer_file, bool writers_only);
  explicit ProcessLock(std::shared_ptr<Held> held) : held_(std::move(held)) {}
  std::shared_ptr<Held> held_;
};

// A lock file that fails closed (see above): "cannot lock PATH: REASON", where PATH is the
// lock file's program path and REASON says what it is ("it is a symbolic link", "it is not a
// regular file") or the system's error.
class LockFileError : public FileError {
 public:
  LockFileError(std::string path, int error_number, std::string reason);
};

// A lock refused because another process holds it. Its what() is the English text of the
// command-line front end; `path` names what was locked (an index directory as a program path,
// a profile as a host path), and the fields below say the rest, for a front end that words the
// refusal in its own language.
class InUseError : public FileError {
 public:
  enum class Subject { kIndexDirectory, kProfile };
  enum class Holder {
    kWriter,   // another build, merge, word list or dump
    kReaders,  // searches, which a writer waited for
  };
  InUseError(std::string path, Subject subject, Holder holder, std::chrono::milliseconds waited,
             const std::string& message);

  Subject subject() const { return subject_; }
  Holder holder() const { return holder_; }
  // How long the refused request waited; zero when it was refused at once.
  std::chrono::milliseconds waited() const { return waited_; }

 private:
  Subject subject_;
  Holder holder_;
  std::chrono::milliseconds waited_;
};

// How a refusal names a wait: "5 seconds", "1 second", "200 milliseconds".
std::string DescribeWait(std::chrono::milliseconds wait);

}  // namespace platform

#endif  // INDEXER_PLATFORM_PROCESS_LOCK_H_

#include "platform/process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/host_path.h"
#include "platform/interruption.h"
#include "platform/message_pump.h"

namespace platform {

struct ProcessLock::Held {
  Held(dev_t device, ino_t inode, std::string writer_name, bool writer)
      : dev(device), ino(inode), writer_file(std::move(writer_name)), is_writer(writer) {}
  ~Held() {
    // Closing releases the locks; the reader file first, as it was taken last.
    if (reader_fd >= 0) ::close(reader_fd);
    if (writer_fd >= 0) ::close(writer_fd);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  dev_t dev;
  ino_t ino;
  std::string writer_file;
  bool is_writer;
  int writer_fd = -1;
  int reader_fd = -1;
};

std::vector<std::weak_ptr<ProcessLock::Held>>& ProcessLock::HeldLocks() {
  static std::vector<std::weak_ptr<Held>> held;
  return held;
}

std::shared_ptr<ProcessLock::Held> ProcessLock::FindHeld(std::uint64_t device, std::uint64_t inode,
                                                         const std::string& writer_file,
                                                         bool writers_only) {
  auto& held = HeldLocks();
  std::erase_if(held, [](const std::weak_ptr<Held>& lock) { return lock.expired(); });
  for (const std::weak_ptr<Held>& lock : held) {
    std::shared_ptr<Held> shared = lock.lock();
    if ((shared->is_writer || !writers_only) && shared->dev == device && shared->ino == inode &&
        shared->writer_file == writer_file) {
      return shared;
    }
  }
  return nullptr;
}

namespace {

// A writer retries the writer file this long, for a reader's glance at it to pass.
constexpr auto kWriterRetry = std::chrono::milliseconds(50);
constexpr auto kWriterRetryStep = std::chrono::milliseconds(2);
// How often a waiting lock tries again.
constexpr auto kPollStep = std::chrono::milliseconds(10);

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

[[noreturn]] void ThrowLockFileError(const std::string& host_path, int error_number) {
  std::string reason;
  if (error_number == ELOOP) {
    reason = "it is a symbolic link";
  } else if (error_number == EISDIR || error_number == ENXIO) {
    reason = "it is not a regular file";
  } else {
    reason = std::strerror(error_number);
  }
  throw LockFileError(ProgramPathOfHost(host_path), error_number, reason);
}

// Opens the lock file `host_path` as a regular file without following a symbolic link,
// creating it when `create` is set and it is missing; read-only when it cannot be written (a
// lock needs no more). -1 when it does not exist and is not to be created or cannot be, with
// errno saying why it could not be (ENOENT when it was not to be); any other failure throws
// LockFileError.
int OpenLockFile(const std::string& host_path, bool create) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = -1;
  int error = ENOENT;
  if (create) {
    fd = ::open(host_path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    error = errno;
  }
  if (fd < 0 && (!create || error == EACCES || error == EROFS || error == EPERM)) {
    fd = ::open(host_path.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno != ENOENT) error = errno;
  }
  if (fd < 0) {
    struct stat info {};
    if (::lstat(host_path.c_str(), &info) != 0 && errno == ENOENT) {
      errno = error;
      return -1;  // not there, and it could not be made
    }
    ThrowLockFileError(host_path, error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = errno;
    ::close(fd);
    ThrowLockFileError(host_path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    ThrowLockFileError(host_path, EISDIR);
  }
  return fd;
}

// The status of the folder a lock's files are in (the current directory for an empty one);
// false when it is not a directory.
bool StatFolder(const std::string& host_folder, struct stat& folder) {
  return ::stat(host_folder.empty() ? "." : host_folder.c_str(), &folder) == 0 &&
         S_ISDIR(folder.st_mode);
}

// flock() without blocking; true when granted. A failure other than the lock being held throws.
bool TryFlock(int fd, int operation, const std::string& host_path) {
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) ThrowLockFileError(host_path, errno);
  }
}

}  // namespace

ProcessLock ProcessLock::AcquireForWriting(const Place& place,
                                           std::chrono::milliseconds wait_for_readers,
                                           Outcome& outcome) {
  outcome = Outcome::kHeld;
  struct stat folder {};
  if (!StatFolder(place.host_folder, folder)) return ProcessLock();
  if (std::shared_ptr<Held> shared =
          FindHeld(folder.st_dev, folder.st_ino, place.writer_file, /*writers_only=*/true)) {
    return ProcessLock(std::move(shared));
  }

  auto lock = std::make_shared<Held>(folder.st_dev, folder.st_ino, place.writer_file, true);
  const std::string writer_path = Join(place.host_folder, place.writer_file);
  lock->writer_fd = OpenLockFile(writer_path, true);
  if (lock->writer_fd < 0) ThrowLockFileError(writer_path, errno);
  const auto writer_deadline = std::chrono::steady_clock::now() + kWriterRetry;
  while (!TryFlock(lock->writer_fd, LOCK_EX, writer_path)) {
    if (std::chrono::steady_clock::now() >= writer_deadline) {
      outcome = Outcome::kWriterAtWork;
      return ProcessLock();
    }
    std::this_thread::sleep_for(kWriterRetryStep);
  }

  const std::string reader_path = Join(place.host_folder, place.reader_file);
  lock->reader_fd = OpenLockFile(reader_path, true);
  if (lock->reader_fd < 0) ThrowLockFileError(reader_path, errno);
  const auto deadline = std::chrono::steady_clock::now() + wait_for_readers;
  while (!TryFlock(lock->reader_fd, LOCK_EX, reader_path)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome = Outcome::kReadersAtWork;
      return ProcessLock();
    }
    PumpMessages();
    CheckInterruption();  // nothing is written yet, and what is held goes on the way out
    std::this_thread::sleep_for(kPollStep);
  }
  HeldLocks().push_back(lock);
  return ProcessLock(std::move(lock));
}

ProcessLock ProcessLock::AcquireForReading(const Place& place, std::chrono::milliseconds wait,
                                           Outcome& outcome) {
  outcome = Outcome::kHeld;
  struct stat folder {};
  if (!StatFolder(place.host_folder, folder)) return ProcessLock();
  if (std::shared_ptr<Held> shared =
          FindHeld(folder.st_dev, folder.st_ino, place.writer_file, /*writers_only=*/false)) {
    return ProcessLock(std::move(shared));
  }

  const std::string writer_path = Join(place.host_folder, place.writer_file);
  const std::string reader_path = Join(place.host_folder, place.reader_file);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // A glance at the writer file: a writer holds it from its start, before it has the reader
    // file, so a reader that comes while a writer waits for the readers waits too.
    bool writer_at_work = false;
    bool writer_file_exists = false;
    if (const int writer_fd = OpenLockFile(writer_path, false); writer_fd >= 0) {
      writer_file_exists = true;
      try {
        writer_at_work = !TryFlock(writer_fd, LOCK_SH, writer_path);
      } catch (...) {
        ::close(writer_fd);
        throw;
      }
      ::close(writer_fd);  // releases the glance
    }
    if (!writer_at_work) {
      auto lock = std::make_shared<Held>(folder.st_dev, folder.st_ino, place.writer_file, false);
      lock->reader_fd = OpenLockFile(reader_path, true);
      if (lock->reader_fd < 0) {
        // Neither there nor to be made: a folder no writer of this program has locked.
        if (!writer_file_exists) return ProcessLock();
        ThrowLockFileError(reader_path, errno);
      }
      if (TryFlock(lock->reader_fd, LOCK_SH, reader_path)) {
        HeldLocks().push_back(lock);
        return ProcessLock(std::move(lock));
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome = Outcome::kWriterAtWork;
      return ProcessLock();
    }
    PumpMessages();
    CheckInterruption();  // nothing is written yet, and what is held goes on the way out
    std::this_thread::sleep_for(kPollStep);
  }
}

LockFileError::LockFileError(std::string path, int error_number, std::string reason)
    : FileError(path, "lock", error_number, "cannot lock " + path + ": " + reason) {}

InUseError::InUseError(std::string path, Subject subject, Holder holder,
                       std::chrono::milliseconds waited, const std::string& message)
    : FileError(std::move(path), "lock", EWOULDBLOCK, message),
      subject_(subject),
      holder_(holder),
      waited_(waited) {}

std::string DescribeWait(std::chrono::milliseconds wait) {
  const auto count = wait.count();
  if (count % 1000 == 0) {
    return std::to_string(count / 1000) + (count == 1000 ? " second" : " seconds");
  }
  return std::to_string(count) + (count == 1 ? " millisecond" : " milliseconds");
}

}  // namespace platform

#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/host_path.h"

namespace platform {

struct DirectoryLock::Held {
  Held(int descriptor, dev_t device, ino_t inode) : fd(descriptor), dev(device), ino(inode) {}
  ~Held() { ::close(fd); }  // releases the lock
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  int fd;
  dev_t dev;
  ino_t ino;
};

std::vector<std::weak_ptr<DirectoryLock::Held>>& DirectoryLock::HeldDirectories() {
  static std::vector<std::weak_ptr<Held>> held;
  return held;
}

namespace {

int OpenLockFile(const std::string& host_path) {
  int fd = ::open(host_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // flock needs no write
  }
  return fd;
}

}  // namespace

DirectoryLock DirectoryLock::Acquire(std::string_view directory) {
  std::string host_directory = ResolveHostPath(directory);
  struct stat info {};
  if (host_directory.empty() || ::stat(host_directory.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode)) {
    return DirectoryLock();
  }
  auto& held = HeldDirectories();
  std::erase_if(held, [](const std::weak_ptr<Held>& lock) { return lock.expired(); });
  for (const std::weak_ptr<Held>& lock : held) {
    std::shared_ptr<Held> shared = lock.lock();
    if (shared->dev == info.st_dev && shared->ino == info.st_ino) return DirectoryLock(shared);
  }

  if (host_directory.back() != '/') host_directory += '/';
  const int fd = OpenLockFile(host_directory + std::string(kLockFileName));
  if (fd < 0) return DirectoryLock();
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) throw DirectoryInUseError(std::string(directory));
    throw FileError(std::string(directory) + std::string(kLockFileName), "lock", error);
  }
  auto lock = std::make_shared<Held>(fd, info.st_dev, info.st_ino);
  held.push_back(lock);
  return DirectoryLock(std::move(lock));
}

DirectoryInUseError::DirectoryInUseError(std::string directory)
    : FileError(directory, "lock", EWOULDBLOCK,
                "another build, merge, word list or dump is running in the index directory " +
                    (directory.empty() ? std::string("(the current directory)") : directory) +
                    "; try again when it has finished") {}

}  // namespace platform

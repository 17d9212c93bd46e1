// For tests only: a library to preload (LD_PRELOAD) into a program so that it writes down, in
// order, each flush to disk and each rename it makes, one line each, to the file that the
// environment variable RECORD_SYNCS_LOG names:
//   fsync PATH, fdatasync PATH   the file flushed (as /proc/self/fd names it)
//   syncfs PATH                  a file of the file system flushed
//   rename FROM TO
// The calls themselves are the system's. Without RECORD_SYNCS_LOG nothing is written down.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string PathOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  return length < 0 ? std::string("?") : std::string(path, static_cast<std::size_t>(length));
}

// Appends one line with a single write, so that lines of several threads never interleave.
void Note(const std::string& line) {
  const char* log = std::getenv("RECORD_SYNCS_LOG");
  if (log == nullptr) return;
  const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
  ::close(fd);
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  Note("fsync " + PathOf(fd));
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto real = Next<int (*)(int)>("fdatasync");
  Note("fdatasync " + PathOf(fd));
  return real(fd);
}

extern "C" int syncfs(int fd) {
  static const auto real = Next<int (*)(int)>("syncfs");
  Note("syncfs " + PathOf(fd));
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  Note(std::string("rename ") + from + " " + to);
  return real(from, to);
}

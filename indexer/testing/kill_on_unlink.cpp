// For tests only: a library to preload (LD_PRELOAD) into a program so that it is killed, as by
// kill -9, just before one chosen file deletion. The environment says which:
//   KILL_ON_UNLINK_MATCH  a text that the path of the deletions to count holds ("IDX_TEST.");
//   KILL_ON_UNLINK_AT     the number of the counted deletion to kill before (1 for the first).
// Without them, or before that deletion, unlink() is the system's.

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" int unlink(const char* path) {
  using Unlink = int (*)(const char*);
  static const Unlink real = reinterpret_cast<Unlink>(dlsym(RTLD_NEXT, "unlink"));
  static int counted = 0;
  const char* match = std::getenv("KILL_ON_UNLINK_MATCH");
  const char* at = std::getenv("KILL_ON_UNLINK_AT");
  if (match != nullptr && at != nullptr && std::strstr(path, match) != nullptr &&
      ++counted == std::atoi(at)) {
    ::kill(::getpid(), SIGKILL);
  }
  return real(path);
}

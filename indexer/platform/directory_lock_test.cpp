#include "platform/directory_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory_listing.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/shift_jis.h"
#include "testing/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

class DirectoryLockTest : public testing::Test {
 protected:
  // Locks the directory through an open file of its own, as another process would: flock
  // locks belong to open files. True when that lock was granted.
  bool LockAsAnotherHolder() {
    other_fd_ = ::open((dir_ / std::string(DirectoryLock::kLockFileName)).c_str(),
                       O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return other_fd_ >= 0 && ::flock(other_fd_, LOCK_EX | LOCK_NB) == 0;
  }
  void ReleaseAnotherHolder() {
    if (other_fd_ >= 0) ::close(other_fd_);
    other_fd_ = -1;
  }
  ~DirectoryLockTest() override { ReleaseAnotherHolder(); }

  TempDirectory dir_;
  const std::string directory_ = ProgramPathOfHost(dir_.path().string()) + "\\";
  int other_fd_ = -1;
};

TEST_F(DirectoryLockTest, AnotherHolderIsRefusedAtOnceWithTheDirectoryNamed) {
  ASSERT_TRUE(LockAsAnotherHolder());
  try {
    DirectoryLock::Acquire(directory_);
    FAIL() << "a second holder was let in";
  } catch (const DirectoryInUseError& error) {
    EXPECT_EQ(std::string(error.what()),
              "another build, merge, word list or dump is running in the index directory " +
                  directory_ + "; try again when it has finished");
    EXPECT_EQ(error.path(), directory_);
  }
  ReleaseAnotherHolder();
  EXPECT_TRUE(DirectoryLock::Acquire(directory_).held());
  // The lock file is never listed, whatever the pattern.
  EXPECT_EQ(ListFiles(directory_ + "*.*"), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(dir_ / std::string(DirectoryLock::kLockFileName)));
}

TEST_F(DirectoryLockTest, WithinTheProcessTheLockIsSharedUntilTheLastHolderGoes) {
  {
    const DirectoryLock first = DirectoryLock::Acquire(directory_);
    // The same directory under another spelling of its path.
    const DirectoryLock second =
        DirectoryLock::Acquire(UpperCased(directory_) + "." + "\\");
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(second.held());
    EXPECT_FALSE(LockAsAnotherHolder());
    ReleaseAnotherHolder();
  }
  EXPECT_TRUE(LockAsAnotherHolder());
}

TEST_F(DirectoryLockTest, AKilledHolderNeverBlocksTheNextOne) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const DirectoryLock lock = DirectoryLock::Acquire(directory_);
    const char byte = lock.held() ? '1' : '0';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, '1');
  EXPECT_THROW(DirectoryLock::Acquire(directory_), DirectoryInUseError);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(DirectoryLock::Acquire(directory_).held());
}

TEST_F(DirectoryLockTest, ADirectoryThatDoesNotExistIsNotLocked) {
  EXPECT_FALSE(DirectoryLock::Acquire(directory_ + "MISSING\\").held());
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "MISSING"));
}

// Temporaries of replacements whose process has ended are removed; those of a live process
// (this one) and files that only look alike stay.
TEST(StaleTemporariesTest, OnlyThoseOfEndedProcessesGo) {
  TempDirectory dir;
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string mine = std::to_string(::getpid());
  const std::string gone = std::to_string(ended);
  const struct {
    std::string name;
    bool stays;
  } cases[] = {
      {".$$TMP$$.A.tmp-" + gone + "-0123abcd", false},
      {".qvxindex.ini.tmp-" + gone + "-89abcdef", false},
      {".$$TMP$$.B.tmp-" + mine + "-0123abcd", true},
      {"$$TMP$$.C.tmp-" + gone + "-0123abcd", true},   // not hidden: no temporary of ours
      {".D.tmp-" + gone + "-0123abcdx", true},         // not eight hex digits at the end
      {".E.tmp-x" + gone + "-0123abcd", true},
      {"$$TMP$$.A", true},
  };
  for (const auto& c : cases) testing_support::WriteBytes(dir / c.name, "x");
  RemoveStaleTemporaries(ProgramPathOfHost(dir.path().string()) + "\\");
  for (const auto& c : cases) {
    EXPECT_EQ(std::filesystem::exists(dir.path() / c.name), c.stays) << c.name;
  }
}

}  // namespace
}  // namespace platform

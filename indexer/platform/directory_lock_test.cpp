#include "platform/directory_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/directory_listing.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/profile_file.h"
#include "platform/profile_lock.h"
#include "platform/shift_jis.h"
#include "test_support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

class DirectoryLockTest : public testing::Test {
 protected:
  // Locks one of the directory's lock files through an open file of its own, as another
  // process would: flock locks belong to open files. True when that lock was granted.
  bool HoldAsAnotherProcess(std::string_view file, int operation = LOCK_EX) {
    const int fd = ::open((dir_ / std::string(file)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    other_fds_.push_back(fd);
    return ::flock(fd, operation | LOCK_NB) == 0;
  }
  bool LockAsAnotherHolder() { return HoldAsAnotherProcess(DirectoryLock::kLockFileName); }
  void ReleaseAnotherHolder() {
    for (const int fd : other_fds_) ::close(fd);
    other_fds_.clear();
  }
  ~DirectoryLockTest() override { ReleaseAnotherHolder(); }

  static constexpr std::chrono::milliseconds kNoWait{0};
  TempDirectory dir_;
  const std::string directory_ = ProgramPathOfHost(dir_.path().string()) + "\\";
  std::vector<int> other_fds_;
};

TEST_F(DirectoryLockTest, AnotherHolderIsRefusedAtOnceWithTheDirectoryNamed) {
  ASSERT_TRUE(LockAsAnotherHolder());
  try {
    DirectoryLock::Acquire(directory_, kNoWait);
    FAIL() << "a second holder was let in";
  } catch (const DirectoryInUseError& error) {
    EXPECT_EQ(std::string(error.what()),
              "another build, merge, word list or dump is running in the index directory " +
                  directory_ + "; try again when it has finished");
    EXPECT_EQ(error.path(), directory_);
  }
  ReleaseAnotherHolder();
  EXPECT_TRUE(DirectoryLock::Acquire(directory_, kNoWait).held());
  // The lock files are never listed, whatever the pattern.
  EXPECT_EQ(ListFiles(directory_ + "*.*"), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(dir_ / std::string(DirectoryLock::kLockFileName)));
  EXPECT_TRUE(std::filesystem::exists(dir_ / std::string(DirectoryLock::kReadLockFileName)));
}

TEST_F(DirectoryLockTest, WithinTheProcessTheLockIsSharedUntilTheLastHolderGoes) {
  {
    const DirectoryLock first = DirectoryLock::Acquire(directory_, kNoWait);
    // The same directory under another spelling of its path, and a reader within the process.
    const DirectoryLock second =
        DirectoryLock::Acquire(UpperCased(directory_) + "." + "\\", kNoWait);
    const DirectoryLock reader = DirectoryLock::AcquireForReading(directory_, kNoWait);
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(second.held());
    EXPECT_TRUE(reader.held());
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
    const DirectoryLock lock = DirectoryLock::Acquire(directory_, kNoWait);
    const char byte = lock.held() ? '1' : '0';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, '1');
  EXPECT_THROW(DirectoryLock::Acquire(directory_, kNoWait), DirectoryInUseError);
  EXPECT_THROW(DirectoryLock::AcquireForReading(directory_, kNoWait), InUseError);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(DirectoryLock::Acquire(directory_, kNoWait).held());
}

TEST_F(DirectoryLockTest, ADirectoryThatDoesNotExistIsNotLocked) {
  EXPECT_FALSE(DirectoryLock::Acquire(directory_ + "MISSING\\", kNoWait).held());
  EXPECT_FALSE(DirectoryLock::AcquireForReading(directory_ + "MISSING\\", kNoWait).held());
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "MISSING"));
}

// Readers share the directory; a writer at work keeps them out, also one that has the writer
// file only and waits for readers, and they are refused once their wait is over.
TEST_F(DirectoryLockTest, ReadersWaitForAWriterAndWritersForReaders) {
  ASSERT_TRUE(HoldAsAnotherProcess(DirectoryLock::kReadLockFileName, LOCK_SH));
  {
    const DirectoryLock reader = DirectoryLock::AcquireForReading(directory_, kNoWait);
    EXPECT_TRUE(reader.held());
  }
  // A writer waits for the readers, then gives up, and leaves nothing locked behind it.
  try {
    DirectoryLock::Acquire(directory_, std::chrono::milliseconds(30));
    FAIL() << "a writer was let in while a reader read";
  } catch (const InUseError& error) {
    EXPECT_EQ(std::string(error.what()), "searches are still reading the index directory " +
                                             directory_ +
                                             " after 30 milliseconds; try again when they "
                                             "have finished");
  }
  ReleaseAnotherHolder();

  // A writer that has only the writer file (it waits for readers) keeps new readers out.
  ASSERT_TRUE(LockAsAnotherHolder());
  try {
    DirectoryLock::AcquireForReading(directory_, std::chrono::milliseconds(20));
    FAIL() << "a reader was let in while a writer wrote";
  } catch (const InUseError& error) {
    EXPECT_EQ(std::string(error.what()),
              "a build, merge, word list or dump is writing in the index directory " + directory_ +
                  " (waited 20 milliseconds); try again when it has finished");
  }
  ReleaseAnotherHolder();
  ASSERT_TRUE(HoldAsAnotherProcess(DirectoryLock::kReadLockFileName, LOCK_EX));
  EXPECT_THROW(DirectoryLock::AcquireForReading(directory_, kNoWait), InUseError);
  ReleaseAnotherHolder();

  // A reader that waits gets in once the writer has finished.
  ASSERT_TRUE(LockAsAnotherHolder());
  std::thread writer_ends([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ReleaseAnotherHolder();
  });
  const DirectoryLock reader =
      DirectoryLock::AcquireForReading(directory_, std::chrono::minutes(1));
  writer_ends.join();
  EXPECT_TRUE(reader.held());
}

// A lock file that is anything but a regular file, or that cannot be opened, refuses the lock
// instead of skipping it; a symbolic link is never followed.
TEST_F(DirectoryLockTest, LockFilesFailClosed) {
  const std::filesystem::path target = dir_.path() / "target";
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       "it is not a regular file"},
      {"a symbolic link",
       [&](const std::filesystem::path& p) {
         testing_support::WriteBytes(target.string(), "");
         std::filesystem::create_symlink(target, p);
       },
       "it is a symbolic link"},
      {"a dangling symbolic link",
       [&](const std::filesystem::path& p) { std::filesystem::create_symlink(target, p); },
       "it is a symbolic link"},
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
       "it is not a regular file"},
  };
  for (const std::string_view file :
       {DirectoryLock::kLockFileName, DirectoryLock::kReadLockFileName}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + " is " + c.name);
      const std::filesystem::path lock_file = dir_.path() / std::string(file);
      std::filesystem::remove(target);
      c.make(lock_file);
      const std::string expected =
          "cannot lock " + ProgramPathOfHost(lock_file.string()) + ": " + c.reason;
      for (const bool writer : {true, false}) {
        try {
          if (writer) {
            DirectoryLock::Acquire(directory_, kNoWait);
          } else {
            DirectoryLock::AcquireForReading(directory_, kNoWait);
          }
          ADD_FAILURE() << (writer ? "writer" : "reader") << " went on";
        } catch (const LockFileError& error) {
          EXPECT_EQ(std::string(error.what()), expected);
        }
      }
      EXPECT_FALSE(std::filesystem::exists(target) &&
                   std::string_view(c.name) == "a dangling symbolic link")
          << "the link was followed";
      std::filesystem::remove_all(lock_file);
    }
  }
  if (::geteuid() != 0) {  // another user's file, which this one may not open
    const std::filesystem::path lock_file = dir_.path() / std::string(DirectoryLock::kLockFileName);
    testing_support::WriteBytes(lock_file.string(), "");
    std::filesystem::permissions(lock_file, std::filesystem::perms::none);
    EXPECT_THROW(DirectoryLock::Acquire(directory_, kNoWait), LockFileError);
    EXPECT_THROW(DirectoryLock::AcquireForReading(directory_, kNoWait), LockFileError);
  }
}

// A profile serves one writer at a time; its locks lie beside it.
TEST(ProfileLockTest, AnotherWriterThroughTheProfileIsRefusedWithTheProfileNamed) {
  TempDirectory dir;
  const std::string host_path = (dir.path() / "conf" / "INDEXER.INI").string();
  const std::unique_ptr<ProfileFile> profile = ProfileFile::AtHostPath(host_path, true);
  {
    const ProfileLock lock = ProfileLock::Acquire(*profile, std::chrono::milliseconds(0));
    EXPECT_TRUE(lock.held());  // its folder made for it
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "conf" / ".INDEXER.INI.writer-lock"));
  }
  const int other =
      ::open((dir.path() / "conf" / ".INDEXER.INI.writer-lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  try {
    ProfileLock::Acquire(*profile, std::chrono::milliseconds(0));
    ADD_FAILURE() << "a second writer was let in";
  } catch (const InUseError& error) {
    EXPECT_EQ(std::string(error.what()),
              "another build, merge, word list or dump is using the profile " + host_path +
                  "; try again when it has finished");
  }
  EXPECT_THROW(ProfileLock::AcquireForReading(*profile, std::chrono::milliseconds(0)), InUseError);
  ::close(other);
  EXPECT_TRUE(ProfileLock::AcquireForReading(*profile, std::chrono::milliseconds(0)).held());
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
      {"$$TMP$$.C.tmp-" + gone + "-0123abcd", true},  // not hidden: no temporary of ours
      {".D.tmp-" + gone + "-0123abcdx", true},        // not eight hex digits at the end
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

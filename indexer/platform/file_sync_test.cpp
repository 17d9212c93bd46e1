// What reaches the disk when a file is replaced. This test program has its own fsync, which
// notes what each call wrote before it does the system's call, so the order of the flushes of a
// replacement can be seen.

#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/profile_file.h"
#include "test_support/temp_directory.h"

namespace {
std::vector<std::string>* synced_paths = nullptr;
}  // namespace

extern "C" int fsync(int fd) {
  if (synced_paths != nullptr) {
    char path[PATH_MAX];
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    synced_paths->emplace_back(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace platform {
namespace {

class FileSyncTest : public testing::Test {
 protected:
  FileSyncTest() { synced_paths = &synced; }
  ~FileSyncTest() override { synced_paths = nullptr; }

  testing_support::TempDirectory dir;
  const std::string host_dir = dir.path().string();
  std::vector<std::string> synced;
};

// A committed replacement is on disk whole: first the new file's contents, then, after the
// rename, the directory entry that names it.
TEST_F(FileSyncTest, CommitWritesTheFileThenItsDirectory) {
  File file = File::CreateReplacing(ProgramPathOfHost(dir / "A.TXT"));
  file.WriteAll("new", 3);
  file.Commit();
  ASSERT_EQ(synced.size(), 2u);
  EXPECT_NE(synced[0], dir / "A.TXT") << "the temporary, before the rename";
  EXPECT_EQ(synced[1], host_dir);

  // A profile write is on disk when it returns, as its flush promises.
  synced.clear();
  auto profile = ProfileFile::AtHostPath(dir / "INDEXER.INI", false);
  profile->WriteString("Current", "IndexDir", "C:\\IDX\\");
  profile->Flush();
  ASSERT_EQ(synced.size(), 2u);
  EXPECT_EQ(synced[1], host_dir);

  // Index files are made again by a build and promise no flush of their own.
  synced.clear();
  File index = File::CreateReplacing(ProgramPathOfHost(dir / "$$TMP$$.A"));
  index.WriteAll("\x04", 1);
  index.CommitWithoutSync();
  EXPECT_TRUE(synced.empty());
}

}  // namespace
}  // namespace platform

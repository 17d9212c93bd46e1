/*
 * Tests the current directory as paths of drive C:: changing it with Windows-style paths in any
 * letter case or relative to it, reading it back in its program, prefix and host forms, failed
 * changes leaving it as it was, and drive numbers where only 3 is accepted. The fixture puts back
 * the host working directory, which is process-wide state.
 */
#include "platform/current_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host_path.h"
#include "platform/shift_jis.h"
#include "test_support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;

class CurrentDirectoryTest : public testing::Test {
 protected:
  // Restoring in the destructor puts back the directory even when an ASSERT ends a test early.
  ~CurrentDirectoryTest() override { std::filesystem::current_path(saved_); }
  std::filesystem::path saved_ = std::filesystem::current_path();
};

TEST_F(CurrentDirectoryTest, ReadsAndSetsAsWindowsPathsOfDriveC) {
  TempDirectory dir;
  std::filesystem::create_directory(dir.path() / "dic");
  const std::string windows = ProgramPathOfHost(dir.path().string());

  // The path is upper-cased and ends in a separator, yet CurrentDirectory gives back the host's
  // spelling with no trailing separator.
  ASSERT_TRUE(ChangeCurrentDirectory(UpperCased(windows) + "\\DIC\\"));
  EXPECT_EQ(std::filesystem::current_path(), dir.path() / "dic");
  EXPECT_EQ(CurrentDirectory(), windows + "\\dic");
  EXPECT_EQ(CurrentDirectoryPrefix(), windows + "\\dic\\");
  EXPECT_EQ(HostCurrentDirectory(), (dir.path() / "dic").string());

  EXPECT_FALSE(ChangeCurrentDirectory(windows + "\\missing"));
  EXPECT_FALSE(ChangeCurrentDirectory("D:\\"));
  EXPECT_EQ(CurrentDirectory(), windows + "\\dic");  // unchanged by the failures

  ASSERT_TRUE(ChangeCurrentDirectory(".."));
  EXPECT_EQ(CurrentDirectory(), windows);
  ASSERT_TRUE(ChangeCurrentDirectory("C:\\"));
  EXPECT_EQ(CurrentDirectory(), "C:\\");
  EXPECT_EQ(CurrentDirectoryPrefix(), "C:\\");
}

TEST_F(CurrentDirectoryTest, OnlyDriveCExists) {
  EXPECT_TRUE(ChangeCurrentDrive(3));
  EXPECT_FALSE(ChangeCurrentDrive(1));
  EXPECT_FALSE(ChangeCurrentDrive(4));
  EXPECT_EQ(CurrentDrive(), 3);
}

}  // namespace
}  // namespace platform

/*
 * Checks the record's exact text against stat of each file, and that deletion leaves the directory
 * empty. Also checks that finishing deletes only recorded files that are still unchanged, and that
 * every damaged record throws and deletes nothing. The fixture writes three small partial files
 * and keeps their program-form paths.
 */
#include "store/consumed_partial_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/host_path.h"
#include "test_support/temp_directory.h"

namespace store {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

class ConsumedPartialFilesTest : public ::testing::Test {
 protected:
  ConsumedPartialFilesTest() {
    for (const char* name : {"IDX_TEST.000", "IDX_TEST.001", "IDX_TEST.002"}) {
      // Each file holds "partial " followed by its name, so every file is 20 bytes.
      WriteBytes(dir_ / name, std::string("partial ") + name);
      paths_.push_back(directory_ + name);
    }
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_.path() / name); }

  TempDirectory dir_;
  // Initialized after dir_, which is declared first, so the temporary directory already exists.
  // The trailing backslash makes it a prefix for RecordPath.
  const std::string directory_ = platform::ProgramPathOfHost(dir_.path().string()) + "\\";
  std::vector<std::string> paths_;
};

TEST_F(ConsumedPartialFilesTest, TheRecordNamesEachFileWithWhatTellsItApart) {
  RecordConsumedPartialFiles(paths_);
  struct stat info {};
  std::string expected = "indexer consumed partial index files 1\n";
  for (const char* name : {"IDX_TEST.000", "IDX_TEST.001", "IDX_TEST.002"}) {
    ASSERT_EQ(::stat((dir_ / name).c_str(), &info), 0);
    // Each name is 12 bytes long. The time is seconds times 10^9 plus nanoseconds, as the record
    // stores it.
    expected += std::to_string(info.st_size) + " " + std::to_string(info.st_ino) + " " +
                std::to_string(static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                               info.st_mtim.tv_nsec) +
                " 12 " + name + "\n";
  }
  expected += "end\n";
  EXPECT_EQ(ReadBytes(dir_ / std::string(kRecordName)), expected);

  DeleteConsumedPartialFiles(paths_);
  // An empty directory means the record was deleted as well as the three files.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// What a process killed in the middle of the deletion leaves: the next command deletes the
// recorded files that are still the files recorded, and nothing else.
TEST_F(ConsumedPartialFilesTest, FinishingDeletesOnlyTheFilesRecordedThatAreStillThere) {
  RecordConsumedPartialFiles(paths_);
  std::filesystem::remove(dir_.path() / "IDX_TEST.000");              // deleted before the kill
  // The file is now 28 bytes instead of 20, so its identity no longer matches the record.
  WriteBytes(dir_ / "IDX_TEST.002", "a partial file written later");  // not the one recorded
  WriteBytes(dir_ / "IDX_TEST.009", "never recorded");

  // IDX_TEST.000 is missing and IDX_TEST.002 has changed, so only IDX_TEST.001 is deleted.
  EXPECT_EQ(FinishConsumedPartialFiles(directory_),
            std::optional<std::vector<std::string>>(std::vector<std::string>{"IDX_TEST.001"}));
  EXPECT_FALSE(Exists("IDX_TEST.001"));
  EXPECT_TRUE(Exists("IDX_TEST.002"));
  EXPECT_TRUE(Exists("IDX_TEST.009"));
  EXPECT_FALSE(Exists(std::string(kRecordName)));
  EXPECT_EQ(FinishConsumedPartialFiles(directory_), std::nullopt) << "no record: nothing to do";

  // Killed after the last partial file went: only the record is left.
  RecordConsumedPartialFiles({directory_ + "IDX_TEST.009"});
  // The file is deleted before the record is read, so Finish returns an empty list rather than
  // nothing.
  std::filesystem::remove(dir_.path() / "IDX_TEST.009");
  EXPECT_EQ(FinishConsumedPartialFiles(directory_),
            std::optional<std::vector<std::string>>(std::vector<std::string>{}));
  EXPECT_FALSE(Exists(std::string(kRecordName)));
}

TEST_F(ConsumedPartialFilesTest, ADamagedRecordStopsTheCommandAndDeletesNothing) {
  RecordConsumedPartialFiles(paths_);
  const std::string record = ReadBytes(dir_ / std::string(kRecordName));
  for (const std::string& damaged :
       {record.substr(0, record.size() - 4), record.substr(0, record.size() / 2),
        std::string("something else\n"), record + "12 3 4 5 extra\n", std::string()}) {
    SCOPED_TRACE(damaged);
    WriteBytes(dir_ / std::string(kRecordName), damaged);
    // Decode rejects each of these, so no file may be deleted.
    EXPECT_THROW(FinishConsumedPartialFiles(directory_), platform::FileError);
    for (const char* name : {"IDX_TEST.000", "IDX_TEST.001", "IDX_TEST.002"}) {
      EXPECT_TRUE(Exists(name)) << name;
    }
  }
}

}  // namespace
}  // namespace store

/*
 * Runs SourceFileRegistry over a disk profile in a temporary directory, wrapped in
 * RecordingProfiles, which logs each call by profile. The tests check the exact order of writes
 * and flushes and the bytes of both files. They also check that a smaller rebuild leaves the
 * higher IDs of a larger one, and that an empty index directory puts the table beside the
 * application profile. Finally, a missing index directory must throw after the application profile
 * has been written.
 */
#include "building/source_file_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/host_path.h"
#include "platform/recording_profiles.h"
#include "test_support/temp_directory.h"

namespace building {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDirectory;

class SourceFileRegistryTest : public testing::Test {
 protected:
  SourceFileRegistryTest() {
    // The host directory is named "idx" while the program path says "IDX". The byte checks read
    // dir_/"idx/qvxindex.ini", so they expect the program path to reach it regardless of case.
    std::filesystem::create_directory(dir_.path() / "idx");
    // The trailing backslash matters because the registry appends "qvxindex.ini" to this prefix
    // directly.
    index_directory_ = platform::ProgramPathOfHost(dir_.path().string()) + "\\IDX\\";
  }

  TempDirectory dir_;
  platform::DiskProfiles disk_{dir_ / "config/INDEXER.INI"};
  // Calls made through profiles_ are logged and then land on disk_. The tests read disk_ directly
  // to see the results without adding logged calls.
  platform::RecordingProfiles profiles_{disk_};
  std::string index_directory_;
};

TEST_F(SourceFileRegistryTest, WritesInTheOrderOfTheBuild) {
  SourceFileRegistry registry(profiles_, index_directory_);
  const std::string table = index_directory_ + "qvxindex.ini";
  EXPECT_EQ(registry.index_profile_path(), table);
  registry.Register(0, "C:\\DIC\\FENG5A.TXT");
  registry.Register(12, "C:\\DIC\\FENG5B.TXT");
  registry.RecordLengths(17, 10);
  // Each Register makes three calls and RecordLengths makes five, in the header's order.
  // MaxFullPath in the application profile is the only integer write.
  EXPECT_EQ(profiles_.calls(), (std::vector<std::string>{
                                   "app WriteString [FileID] 0=C:\\DIC\\FENG5A.TXT",
                                   table + " WriteString [FileID] 0=C:\\DIC\\FENG5A.TXT",
                                   table + " Flush",
                                   "app WriteString [FileID] 12=C:\\DIC\\FENG5B.TXT",
                                   table + " WriteString [FileID] 12=C:\\DIC\\FENG5B.TXT",
                                   table + " Flush",
                                   "app WriteInt [Length] MaxFullPath=17",
                                   table + " WriteString [Length] MaxFullPath=17",
                                   "app WriteString [Length] MaxFilename=10",
                                   table + " WriteString [Length] MaxFilename=10",
                                   table + " Flush",
                               }));
  // Both files receive the same sections, keys and values in the same order, so their bytes match.
  const std::string expected =
      "[FileID]\r\n0=C:\\DIC\\FENG5A.TXT\r\n12=C:\\DIC\\FENG5B.TXT\r\n"
      "[Length]\r\nMaxFullPath=17\r\nMaxFilename=10\r\n";
  EXPECT_EQ(ReadBytes(dir_ / "config/INDEXER.INI"), expected);
  EXPECT_EQ(ReadBytes(dir_ / "idx/qvxindex.ini"), expected);
  EXPECT_EQ(SourceFileRegistry::SourcePathOf(profiles_.Application(), 12), "C:\\DIC\\FENG5B.TXT");
  // ID 1 was never registered, so the read gives the empty default.
  EXPECT_EQ(SourceFileRegistry::SourcePathOf(profiles_.Application(), 1), "");
}

TEST_F(SourceFileRegistryTest, ASmallerBuildLeavesTheHigherIdsOfALargerOne) {
  {
    SourceFileRegistry first(profiles_, index_directory_);
    // The first registry's scope ends before the second is made, as two separate builds would.
    for (std::int16_t id = 0; id < 10; ++id) first.Register(id, "C:\\OLD\\" + std::to_string(id));
    first.RecordLengths(200, 100);
  }
  SourceFileRegistry second(profiles_, index_directory_);
  for (std::int16_t id = 0; id < 3; ++id) second.Register(id, "C:\\NEW\\" + std::to_string(id));
  second.RecordLengths(0, 0);  // the maxima of this build alone, even when smaller
  platform::Profile& table = disk_.Named(index_directory_ + "qvxindex.ini");
  for (platform::Profile* profile : {&disk_.Application(), &table}) {
    EXPECT_EQ(profile->GetString("FileID", "2", ""), "C:\\NEW\\2");
    EXPECT_EQ(profile->GetString("FileID", "3", ""), "C:\\OLD\\3");
    EXPECT_EQ(profile->GetString("FileID", "9", ""), "C:\\OLD\\9");
    // The default of -1 keeps an absent key from passing as 0.
    EXPECT_EQ(profile->GetInt("Length", "MaxFullPath", -1), 0);
    EXPECT_EQ(profile->GetInt("Length", "MaxFilename", -1), 0);
  }
}

TEST_F(SourceFileRegistryTest, AnEmptyIndexDirectoryPutsTheTableBesideTheProfile) {
  SourceFileRegistry registry(profiles_, "");
  EXPECT_EQ(registry.index_profile_path(), "qvxindex.ini");
  registry.Register(0, "FENG5A.TXT");
  // The bare name lands in "config", the application profile's directory.
  EXPECT_EQ(ReadBytes(dir_ / "config/qvxindex.ini"), "[FileID]\r\n0=FENG5A.TXT\r\n");
}

TEST_F(SourceFileRegistryTest, AnIndexDirectoryThatDoesNotExistIsAnError) {
  SourceFileRegistry registry(profiles_, index_directory_ + "MISSING\\");
  // The index directory ends in "MISSING\", which was never created, so writing its table fails.
  EXPECT_THROW(registry.Register(0, "C:\\DIC\\FENG5A.TXT"), platform::FileError);
  // The application profile was written first and keeps its entry.
  EXPECT_EQ(SourceFileRegistry::SourcePathOf(disk_.Application(), 0), "C:\\DIC\\FENG5A.TXT");
}

}  // namespace
}  // namespace building

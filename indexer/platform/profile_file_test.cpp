/*
 * Tests the on-disk profile: reads and writes that keep foreign lines byte for byte, the 259-byte
 * read limit, the system's integer rule, rereading after outside changes, writes from two
 * processes at once, writes that change nothing, and failures of writing. Each test works in its
 * own TempDirectory and checks the disk with ReadBytes and stat, so it sees what was written
 * rather than what a ProfileFile keeps. The last tests cover DiskProfiles placing bare names and
 * program paths, RecordingProfiles keeping calls in order, and the default application profile
 * path drawn from XDG_CONFIG_HOME and HOME.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/host_path.h"
#include "platform/profiles.h"
#include "platform/recording_profiles.h"
#include "test_support/temp_directory.h"

namespace platform {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

TEST(ProfileFileTest, RoundTripKeepsForeignLinesAndComments) {
  TempDirectory dir;
  const std::string original =
      "; my settings\r\n[Recent File List]\r\nFile1=C:\\A.TXT\r\n\r\n[fengdic]\r\n"
      "directory=C:\\DIC\\\r\n# not ours\r\n\r\n[Other]\nx=1\n";
  WriteBytes(dir / "INDEXER.INI", original);
  auto profile = ProfileFile::AtHostPath(dir / "INDEXER.INI", false);
  EXPECT_EQ(profile->GetString("FENGDIC", "Directory", "none"), "C:\\DIC\\");
  profile->WriteString("FENGDIC", "IndexDir", "C:\\IDX\\");
  profile->WriteInt("Option", "TagForm", 1);
  profile->Flush();
  // The new key goes after the last non-blank line of the section found as "[fengdic]", whose
  // spelling is kept. The unknown section is appended at the end. The replaced file's line ends
  // all become CRLF, including the bare line feeds of [Other].
  EXPECT_EQ(ReadBytes(dir / "INDEXER.INI"),
            "; my settings\r\n[Recent File List]\r\nFile1=C:\\A.TXT\r\n\r\n[fengdic]\r\n"
            "directory=C:\\DIC\\\r\n# not ours\r\nIndexDir=C:\\IDX\\\r\n\r\n[Other]\r\nx=1\r\n"
            "[Option]\r\nTagForm=1\r\n");
  // Another reader of the same file sees everything.
  auto again = ProfileFile::AtHostPath(dir / "INDEXER.INI", false);
  // A second ProfileFile parses the file from disk, so this checks what was stored, with section
  // and key in other letter cases.
  EXPECT_EQ(again->GetString("fengdic", "INDEXDIR", ""), "C:\\IDX\\");
  EXPECT_EQ(again->GetInt("OPTION", "tagform", 0), 1);
  EXPECT_EQ(again->GetString("Recent File List", "File1", ""), "C:\\A.TXT");
}

TEST(ProfileFileTest, ValuesAreReadBackWithAtMost259Bytes) {
  TempDirectory dir;
  auto profile = ProfileFile::AtHostPath(dir / "p.ini", false);
  const std::string long_value(300, 'v');
  profile->WriteString("S", "long", long_value);
  // The whole 300 bytes are written, but a read returns only the first 259.
  EXPECT_EQ(profile->GetString("S", "long", ""), long_value.substr(0, 259));
  EXPECT_NE(ReadBytes(dir / "p.ini").find(long_value), std::string::npos);  // stored whole
  // A double-byte character across the limit is left out whole.
  std::string kanji_value = std::string(258, 'v') + "\x93\xfa";
  profile->WriteString("S", "kanji", kanji_value);
  // Cutting at 259 would keep the lead byte of the double-byte character alone, so the cut falls
  // one byte earlier and leaves 258 bytes.
  EXPECT_EQ(profile->GetString("S", "kanji", ""), std::string(258, 'v'));
  // A default longer than the limit is cut by the same rule.
  EXPECT_EQ(profile->GetString("S", "absent", std::string(300, 'd')), std::string(259, 'd'));
}

TEST(ProfileFileTest, IntegersAreReadAsTheSystemReadsThem) {
  TempDirectory dir;
  auto profile = ProfileFile::AtHostPath(dir / "p.ini", false);
  struct Case {
    std::string stored;
    int read;
  };
  // -7 is the default, returned when the value does not begin with a number; values beyond the
  // range of int stop at INT_MAX or INT_MIN.
  const std::vector<Case> cases = {
      {"17", 17},
      {"  -3 ", -3},
      {"+5", 5},
      {"12abc", 12},
      {"0x10", 0},
      {"abc", -7},
      {"", -7},
      {"-", -7},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"2147483647", INT_MAX},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same key, so GetInt sees only the value of the current case.
    profile->WriteString("Length", "MaxFullPath", c.stored);
    EXPECT_EQ(profile->GetInt("Length", "MaxFullPath", -7), c.read) << c.stored;
  }
  EXPECT_EQ(profile->GetInt("Length", "Absent", -7), -7);
  profile->WriteInt("Length", "MaxFilename", -42);
  EXPECT_EQ(profile->GetString("Length", "MaxFilename", ""), "-42");
}

TEST(ProfileFileTest, ChangesByOthersAreSeen) {
  TempDirectory dir;
  auto profile = ProfileFile::AtHostPath(dir / "p.ini", false);
  EXPECT_EQ(profile->GetString("S", "k", "default"), "default");
  WriteBytes(dir / "p.ini", "[S]\r\nk=outside\r\n");
  // The outside write gives the file another size and time, so Refresh parses it again.
  EXPECT_EQ(profile->GetString("S", "k", "default"), "outside");
  auto other = ProfileFile::AtHostPath(dir / "p.ini", false);
  other->WriteString("S", "k", "other");
  // The other ProfileFile's write advances this process's write generation for the path, so the
  // text is reread even if the time stamps cannot tell the two versions apart.
  EXPECT_EQ(profile->GetString("S", "k", "default"), "other");
  std::filesystem::remove(dir.path() / "p.ini");
  // The file no longer exists, which differs from what was loaded, so the kept text is dropped and
  // the default returns.
  EXPECT_EQ(profile->GetString("S", "k", "default"), "default");
}

// Two processes writing one profile at once, each its own keys: every write survives.
TEST(ProfileFileTest, WritesOfTwoProcessesAtOnceAreAllKept) {
  TempDirectory dir;
  const std::string path = dir / "INDEXER.INI";
  constexpr int kWrites = 100;
  const auto write_keys = [&path](const std::string& section) {
    auto profile = ProfileFile::AtHostPath(path, false);
    for (int i = 0; i < kWrites; ++i) profile->WriteInt(section, std::to_string(i), i);
  };
  // Parent and child each write 100 keys to their own section. A write that read the file before
  // the other process replaced it would drop that process's keys, unless the flock in WriteString
  // makes them take turns.
  const pid_t child = ::fork();
  if (child == 0) {
    write_keys("Child");
    ::_exit(0);
  }
  write_keys("Parent");
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto profile = ProfileFile::AtHostPath(path, false);
  int kept = 0;
  for (const char* section : {"Child", "Parent"}) {
    for (int i = 0; i < kWrites; ++i) kept += profile->GetInt(section, std::to_string(i), -1) == i;
  }
  // All 200 values survive only if no write was lost.
  EXPECT_EQ(kept, 2 * kWrites);
  // The lock file beside it is hidden from listings.
  EXPECT_TRUE(std::filesystem::exists(dir / ".INDEXER.INI.lock"));
}

TEST(ProfileFileTest, AWriteThatChangesNothingLeavesTheFileAlone) {
  TempDirectory dir;
  WriteBytes(dir / "p.ini", "[S]\nk=1\n");  // bare line feeds, as a hand-edited file may have
  auto profile = ProfileFile::AtHostPath(dir / "p.ini", false);
  struct stat before {};
  ASSERT_EQ(::stat((dir / "p.ini").c_str(), &before), 0);
  // Both calls match the stored line regardless of case and carry the same value, so Set reports
  // no change. The file existed, so it is not replaced, and its inode stays the same.
  profile->WriteString("s", "K", "1");
  profile->WriteInt("S", "k", 1);
  struct stat after {};
  ASSERT_EQ(::stat((dir / "p.ini").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadBytes(dir / "p.ini"), "[S]\nk=1\n");
  profile->WriteString("S", "k", "2");
  // A real change replaces the whole file, and the rewrite turns its bare line feeds into CRLF.
  EXPECT_EQ(ReadBytes(dir / "p.ini"), "[S]\r\nk=2\r\n");
  profile->WriteString("S", "k", "2");
  // The stat is taken after the file was last replaced, so the next write of the same value must
  // leave this inode in place.
  ASSERT_EQ(::stat((dir / "p.ini").c_str(), &before), 0);
  profile->WriteString("S", "k", "2");
  ASSERT_EQ(::stat((dir / "p.ini").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(ProfileFileTest, FailuresOfWritingAreReported) {
  TempDirectory dir;
  // A named file in a folder that does not exist: the folder is not created.
  auto in_missing_folder =
      ProfileFile::AtProgramPath(ProgramPathOfHost(dir.path().string()) + "\\IDX\\qvxindex.ini");
  // A file in a missing folder reads as absent, so the default comes back.
  EXPECT_EQ(in_missing_folder->GetString("FileID", "0", "d"), "d");
  // AtProgramPath never creates folders, so replacing the file fails and FileError is thrown.
  EXPECT_THROW(in_missing_folder->WriteString("FileID", "0", "x"), FileError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "IDX"));
  // Something that cannot be read is never replaced.
  std::filesystem::create_directory(dir.path() / "dir.ini");
  auto unreadable = ProfileFile::AtHostPath(dir / "dir.ini", true);
  EXPECT_EQ(unreadable->GetString("S", "k", "d"), "d");
  // Opening the directory for reading failed and its errno was kept, so WriteString throws before
  // Store can replace it.
  EXPECT_THROW(unreadable->WriteString("S", "k", "x"), FileError);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "dir.ini"));
  // The application profile's folders are created.
  auto application = ProfileFile::AtHostPath(dir / "config/indexer/INDEXER.INI", true);
  // With create_folders, Store creates config/indexer before replacing the file.
  application->WriteString("Current", "IndexDir", "C:\\IDX\\");
  EXPECT_EQ(ReadBytes(dir / "config/indexer/INDEXER.INI"), "[Current]\r\nIndexDir=C:\\IDX\\\r\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "config/indexer")) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  // No temporary is left behind; the hidden lock file of the writes stays.
  EXPECT_EQ(left, (std::vector<std::string>{".INDEXER.INI.lock", "INDEXER.INI"}));
}

TEST(ProfilesTest, BareNamesLiveBesideTheApplicationProfile) {
  TempDirectory dir;
  std::filesystem::create_directory(dir.path() / "idx");
  DiskProfiles profiles(dir / "config/INDEXER.INI");
  // A bare name is placed in the folder of the application profile.
  profiles.Named("qvxindex.ini").WriteString("FileID", "0", "bare");
  const std::string index = ProgramPathOfHost(dir.path().string()) + "\\IDX\\qvxindex.ini";
  // The program path's IDX folder resolves to the existing "idx" folder.
  profiles.Named(index).WriteString("FileID", "0", "in the index directory");
  EXPECT_EQ(ReadBytes(dir / "config/qvxindex.ini"), "[FileID]\r\n0=bare\r\n");
  EXPECT_EQ(ReadBytes(dir / "idx/qvxindex.ini"), "[FileID]\r\n0=in the index directory\r\n");
  // Named returns the same profile object for the same name each time.
  EXPECT_EQ(&profiles.Named(index), &profiles.Named(index));
  // Only named profiles were written, so the application profile file is never created.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "config/INDEXER.INI"));
}

TEST(ProfilesTest, RecordingKeepsTheOrderOfCalls) {
  TempDirectory dir;
  DiskProfiles disk(dir / "INDEXER.INI");
  RecordingProfiles profiles(disk);
  profiles.Application().WriteInt("Length", "MaxFullPath", 17);
  profiles.Named("C:\\IDX\\qvxindex.ini").Flush();
  EXPECT_EQ(profiles.Application().GetString("length", "maxfullpath", ""), "17");
  // Calls are recorded as they were made: "app" for the application profile, and the section and
  // key in the case they were asked for.
  EXPECT_EQ(profiles.calls(), (std::vector<std::string>{
                                  "app WriteInt [Length] MaxFullPath=17",
                                  "C:\\IDX\\qvxindex.ini Flush",
                                  "app GetString [length] maxfullpath",
                              }));
  // The WriteInt and the Flush count as writes; the GetString does not.
  EXPECT_EQ(profiles.writes().size(), 2u);
}

TEST(ProfilesTest, DefaultLocationFollowsTheEnvironment) {
  struct Case {
    const char* xdg_config_home;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG_CONFIG_HOME is ignored, and the path falls back to HOME/.config.
  const std::vector<Case> cases = {
      {"/cfg", "/home/me", "/cfg/indexer/INDEXER.INI"},
      {nullptr, "/home/me", "/home/me/.config/indexer/INDEXER.INI"},
      {"", "/home/me", "/home/me/.config/indexer/INDEXER.INI"},
      {"relative", "/home/me", "/home/me/.config/indexer/INDEXER.INI"},
  };
  // Restores the two variables afterwards.
  struct Saved {
    std::string name;
    std::optional<std::string> value;
    // Restores the saved value, or unsets a variable that was unset, when the test ends.
    ~Saved() { value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str()); }
  };
  auto save = [](const char* name) {
    const char* value = std::getenv(name);
    return Saved{name, value ? std::optional<std::string>(value) : std::nullopt};
  };
  // Saved before the loop changes anything, so other tests see the environment as it was.
  Saved saved_config = save("XDG_CONFIG_HOME");
  Saved saved_home = save("HOME");
  for (const Case& c : cases) {
    if (c.xdg_config_home == nullptr) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", c.xdg_config_home, 1);
    }
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(DefaultApplicationProfilePath(), c.expected);
  }
}

}  // namespace
}  // namespace platform

#include "platform/windows_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/sjis.h"

namespace platform {
namespace {

using testing_support::Sjis;

// Every case of the rules, in code page 932. "表" (0x95 0x5C) and "ソ" (0x83 0x5C) end with the
// byte of a backslash that is not one.
TEST(WindowsPathTest, TableOfCases) {
  const struct {
    std::string path;
    std::optional<char> drive;
    bool rooted;
    bool trailing;
    std::vector<std::string> components;
    std::string directory;
    std::string base_name;
    bool bare;
  } cases[] = {
      {"C:\\DIC\\FENG5A.TXT",
       'C',
       true,
       false,
       {"DIC", "FENG5A.TXT"},
       "C:\\DIC\\",
       "FENG5A.TXT",
       false},
      {"c:\\dic\\", 'C', true, true, {"dic"}, "c:\\dic\\", "", false},
      {"C:\\", 'C', true, true, {}, "C:\\", "", false},
      {"C:", 'C', false, false, {}, "C:", "", false},
      {"C:DIC\\A.TXT", 'C', false, false, {"DIC", "A.TXT"}, "C:DIC\\", "A.TXT", false},
      {"C:A.TXT", 'C', false, false, {"A.TXT"}, "C:", "A.TXT", false},
      {"d:\\x", 'D', true, false, {"x"}, "d:\\", "x", false},
      {"\\DIC\\A.TXT", std::nullopt, true, false, {"DIC", "A.TXT"}, "\\DIC\\", "A.TXT", false},
      {"/tmp/dic/A.TXT",
       std::nullopt,
       true,
       false,
       {"tmp", "dic", "A.TXT"},
       "/tmp/dic/",
       "A.TXT",
       false},
      {"C:\\DIC/sub\\A", 'C', true, false, {"DIC", "sub", "A"}, "C:\\DIC/sub\\", "A", false},
      {"C:\\\\A\\\\\\B", 'C', true, false, {"A", "B"}, "C:\\\\A\\\\\\", "B", false},
      {"DIC\\A.TXT", std::nullopt, false, false, {"DIC", "A.TXT"}, "DIC\\", "A.TXT", false},
      {".\\..\\A", std::nullopt, false, false, {".", "..", "A"}, ".\\..\\", "A", false},
      {"qvxindex.ini", std::nullopt, false, false, {"qvxindex.ini"}, "", "qvxindex.ini", true},
      {"", std::nullopt, false, false, {}, "", "", true},
      // Only an ASCII letter before the colon makes a drive.
      {"1:A", std::nullopt, false, false, {"1:A"}, "", "1:A", true},
      {":\\A", std::nullopt, false, false, {":", "A"}, ":\\", "A", false},
      // A second byte 0x5C is no separator; a backslash after the character is.
      {Sjis("C:\\表"), 'C', true, false, {Sjis("表")}, "C:\\", Sjis("表"), false},
      {Sjis("C:\\表\\"), 'C', true, true, {Sjis("表")}, Sjis("C:\\表\\"), "", false},
      {Sjis("ソフト\\表.TXT"),
       std::nullopt,
       false,
       false,
       {Sjis("ソフト"), Sjis("表.TXT")},
       Sjis("ソフト\\"),
       Sjis("表.TXT"),
       false},
      {Sjis("表"), std::nullopt, false, false, {Sjis("表")}, "", Sjis("表"), true},
      // A lead byte at the very end stands alone.
      {"C:\\A\\\x95", 'C', true, false, {"A", "\x95"}, "C:\\A\\", "\x95", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const WindowsPathParts parts = ParseWindowsPath(c.path);
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.rooted, c.rooted);
    EXPECT_EQ(parts.trailing_separator, c.trailing);
    EXPECT_EQ(std::vector<std::string>(parts.components.begin(), parts.components.end()),
              c.components);
    EXPECT_EQ(DirectoryPartOf(c.path), c.directory);
    EXPECT_EQ(BaseNameOf(c.path), c.base_name);
    EXPECT_EQ(IsBareFileName(c.path), c.bare);
  }
}

// Text typed on the command line is UTF-8: its bytes 0x5C are always separators, even after a
// byte that would be a lead byte in code page 932 ("あ" is E3 81 82).
TEST(WindowsPathTest, Utf8PathsSplitAtEveryBackslash) {
  const WindowsPathParts parts = ParseWindowsPath("C:\\\xE3\x81\x82\\x", PathEncoding::kUtf8);
  EXPECT_EQ(parts.components, (std::vector<std::string_view>{"\xE3\x81\x82", "x"}));
  EXPECT_EQ(ParseWindowsPath("C:\\\xE3\x81\x82\\x").components,
            (std::vector<std::string_view>{"\xE3\x81\x82\\x"}))
      << "the same bytes read as code page 932 hold one character 0x82 0x5C";
}

TEST(WindowsPathTest, DirectoryOfKeepsTheUpperCasedPartUpToTheLastSeparator) {
  struct Case {
    std::string path;
    std::string directory;
  };
  const std::vector<Case> cases = {
      {"C:\\DIC\\FENG5A.TXT", "C:\\DIC\\"},
      {"c:\\dic\\sub\\feng5a.txt", "C:\\DIC\\SUB\\"},
      {"C:\\DIC\\", "C:\\DIC\\"},
      {"C:\\", "C:\\"},
      {"\\a.txt", "\\"},
      {"FENG5A.TXT", ""},
      {"c:feng5a.txt", ""},
      {"", ""},
      {"c:/dic/a.txt", "C:/DIC/"},
      // The 0x5C of 表 is its second byte, not a backslash; the one after it is.
      {Sjis("c:\\表\\a.txt"), Sjis("C:\\表\\")},
      {Sjis("c:\\dic\\表"), "C:\\DIC\\"},
      // Second bytes in a-z stay as they are: ヂ is 0x83 0x61.
      {Sjis("c:\\ヂdir\\a"), Sjis("C:\\ヂDIR\\")},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
}

TEST(WindowsPathTest, AnchoredPathPutsRelativePathsInTheCurrentDirectory) {
  const struct {
    std::string path;
    std::string anchored;
  } cases[] = {
      {"IDX\\", "C:\\home\\me\\IDX\\"}, {"C:IDX\\", "C:\\home\\me\\IDX\\"},
      {"", "C:\\home\\me\\"},           {"C:\\IDX\\", "C:\\IDX\\"},
      {"\\IDX\\", "\\IDX\\"},           {"/tmp/idx/", "/tmp/idx/"},
      {"D:IDX\\", "D:IDX\\"},  // relative to drive D:'s own current directory
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(AnchoredPath(c.path, "C:\\home\\me\\"), c.anchored);
  }
}

}  // namespace
}  // namespace platform

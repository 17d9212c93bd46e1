#include "platform/windows_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/sjis.h"

namespace platform {
namespace {

using testing_support::Sjis;

TEST(WindowsPathTest, DirectoryOfKeepsTheUpperCasedPartUpToTheLastBackslash) {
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
      // The 0x5C of 表 is its second byte, not a backslash; the one after it is.
      {Sjis("c:\\表\\a.txt"), Sjis("C:\\表\\")},
      {Sjis("c:\\dic\\表"), "C:\\DIC\\"},
      // Second bytes in a-z stay as they are: ヂ is 0x83 0x61.
      {Sjis("c:\\ヂdir\\a"), Sjis("C:\\ヂDIR\\")},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
}

}  // namespace
}  // namespace platform

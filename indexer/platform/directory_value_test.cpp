#include "platform/directory_value.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"
#include "testing/sjis.h"

namespace platform {
namespace {

using testing_support::Sjis;
using Kind = DirectoryValueProblem::Kind;

std::string ValueOf(std::string_view typed, PathEncoding encoding,
                    std::string_view current = "/home/me") {
  auto value = DirectoryValueOf(typed, encoding, current);
  if (const auto* directory = std::get_if<std::string>(&value)) return *directory;
  return "problem " + std::to_string(static_cast<int>(std::get<DirectoryValueProblem>(value).kind));
}

// Whatever form a person types a directory in, the program keeps "C:\...\" with one final
// backslash; in code page 932 a name ending in the byte 0x5C ("表") keeps its character.
TEST(DirectoryValueTest, EveryTypedFormBecomesAnAbsoluteWindowsPathWithItsFinalBackslash) {
  const struct {
    std::string typed;
    PathEncoding encoding;
    std::string value;
  } cases[] = {
      {"/home/me/idx/je", PathEncoding::kCp932, "C:\\home\\me\\idx\\je\\"},
      {"/home/me/idx/je/", PathEncoding::kCp932, "C:\\home\\me\\idx\\je\\"},
      {"C:\\home\\me\\idx\\je", PathEncoding::kCp932, "C:\\home\\me\\idx\\je\\"},
      {"c:\\HOME\\me\\idx\\je\\", PathEncoding::kCp932, "C:\\HOME\\me\\idx\\je\\"},
      {"\\tmp\\dic", PathEncoding::kCp932, "C:\\tmp\\dic\\"},
      {"C:\\", PathEncoding::kCp932, "C:\\"},
      {"/", PathEncoding::kCp932, "C:\\"},
      {"idx", PathEncoding::kCp932, "C:\\home\\me\\idx\\"},
      {"C:idx", PathEncoding::kCp932, "C:\\home\\me\\idx\\"},
      {"../you/./dic/", PathEncoding::kCp932, "C:\\home\\you\\dic\\"},
      {"/../..", PathEncoding::kCp932, "C:\\"},
      {"//tmp\\\\dic", PathEncoding::kCp932, "C:\\tmp\\dic\\"},
      {Sjis("C:\\辞書\\表"), PathEncoding::kCp932, Sjis("C:\\辞書\\表\\")},
      {"/tmp/辞書/表", PathEncoding::kUtf8, Sjis("C:\\tmp\\辞書\\表\\")},
      {"samples/ej", PathEncoding::kUtf8, "C:\\home\\me\\samples\\ej\\"},
      {"", PathEncoding::kCp932, ""},
      {"D:\\dic", PathEncoding::kCp932, "problem 0"},
      {"z:dic", PathEncoding::kUtf8, "problem 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueOf(c.typed, c.encoding), c.value) << c.typed;
  }
}

TEST(DirectoryValueTest, RefusesWhatABuildCouldNotUse) {
  // A relative path while the current directory is unknown (it has been removed).
  EXPECT_EQ(ValueOf("idx", PathEncoding::kCp932, ""), "problem 1");
  EXPECT_EQ(ValueOf("/idx", PathEncoding::kCp932, ""), "C:\\idx\\");
  // At most what a profile value can hold: "C:\" + name + "\".
  const std::string longest(Profile::kMaxValueLength - 4, 'a');
  EXPECT_EQ(ValueOf("/" + longest, PathEncoding::kCp932), "C:\\" + longest + "\\");
  EXPECT_EQ(ValueOf("/" + longest + "a", PathEncoding::kCp932), "problem 2");
}

}  // namespace
}  // namespace platform

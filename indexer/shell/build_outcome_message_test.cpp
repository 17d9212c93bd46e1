// What the window says after "Finished!" when a build did not do all that was asked.

#include "shell/build_outcome_message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "test_support/temp_directory.h"
#include "testing/sjis.h"

namespace shell {
namespace {

using testing_support::Sjis;

// Uses a real temporary directory so the conversion from program paths to host paths can be
// checked. dic is the program form of that directory, ending in a backslash.
TEST(BuildOutcomeMessageTest, NamesInHostFormWhatTheBuildPassedOver) {
  testing_support::TempDirectory temp;
  std::filesystem::create_directories(temp.path() / "dic");
  const std::string host = (temp.path() / "dic").string();
  const std::string dic = platform::ProgramPathOfHost(host) + "\\";

  BuildReport complete;
  complete.finished = true;
  complete.consolidated = true;
  // A finished, consolidated report with empty lists yields nullopt, not an empty string.
  EXPECT_FALSE(BuildOutcomeMessage(complete).has_value());

  BuildReport report = complete;
  // The two error numbers should come out as their reason texts in parentheses after each path, in
  // the order the report lists them.
  report.unopened_sources = {{platform::UpperCased(dic) + "GONE.TXT", ENOENT},
                             {platform::UpperCased(dic) + "LOCKED.TXT", EACCES}};
  // There are twelve items over a cap of ten: F0 through F9 are named and the count line says 2.
  for (int i = 0; i < 12; ++i) report.beyond_limit.push_back(dic + "F" + std::to_string(i));
  // The expected text uses dic converted only to UTF-8, not the host form, because backslash names
  // are shown as the program holds them.
  report.names_with_backslash = {dic + "b\\c.txt"};
  const std::optional<std::string> message = BuildOutcomeMessage(report);
  ASSERT_TRUE(message.has_value());
  std::string expected_beyond;
  for (int i = 0; i < 10; ++i) expected_beyond += "\n" + host + "/F" + std::to_string(i);
  EXPECT_EQ(platform::Cp932ToUtf8(*message),
            "次のファイルは読み込めなかったため、インデックスに入っていません:\n" + host +
                "/GONE.TXT (ファイルまたはフォルダがありません)\n" + host +
                "/LOCKED.TXT (読み取りが許可されていません)\n\n"
                "1 回に索引にできるのは 200 ファイルまでです。次のファイルはインデックスに"
                "入っていません:" +
                expected_beyond + "\nほか 2 件\n\n" +
                "次のファイルは名前に \\ を含むため、インデックスに入っていません:\n" +
                platform::Cp932ToUtf8(dic) + "b\\c.txt");

  // What was refused before the build, and partial files of an earlier build merged into it.
  report = complete;
  // The pair is shown as first-and-second on one line, each half in host form.
  report.same_upper_case_names = {{dic + "a.txt", dic + "A.TXT"}};
  report.unregistrable_paths = {{platform::UpperCased(dic) + "LONG.TXT", "too long"}};
  report.earlier_partial_files = {platform::UpperCased(dic) + "IDX_TEST.007"};
  EXPECT_EQ(platform::Cp932ToUtf8(BuildOutcomeMessage(report).value_or("")),
            "次のファイル名は大文字と小文字だけが違い、どちらか一方に決められないため、どちらも"
            "インデックスに入っていません:\n" +
                host + "/a.txt と " + host + "/A.TXT\n\n" +
                "次のファイルはパスが長すぎるか、名前に改行や末尾の空白を含み、設定ファイルに"
                "登録できないため、インデックスに入っていません:\n" +
                host + "/LONG.TXT\n\n" +
                "途中で終わった以前のインデックス作成が残した次の部分インデックスファイルも、"
                "このインデックスに統合しました:\n" +
                host + "/IDX_TEST.007");

  // A failure comes first, and says that searches keep using the previous index.
  report = complete;
  // consolidated is cleared to match a failed build. The message text depends only on failure and
  // the lists.
  report.consolidated = false;
  report.unopened_sources = {{platform::UpperCased(dic) + "GONE.TXT", ENOENT}};
  // kNothingScanned uses no directory in its sentence, so the dic passed here does not appear in
  // the expected text.
  report.failure = BuildFailure{BuildFailure::Kind::kNothingScanned, dic, 0};
  EXPECT_EQ(platform::Cp932ToUtf8(BuildOutcomeMessage(report).value_or("")),
            "読み込めたファイルがなかったため、インデックスを作成できませんでした。\n"
            "インデックスは作成されていません。検索には以前のインデックスが使われます。\n\n"
            "次のファイルは読み込めなかったため、インデックスに入っていません:\n" +
                host + "/GONE.TXT (ファイルまたはフォルダがありません)");

  report = complete;
  report.consolidated = false;
  // Comparing the optional directly against the code page 932 text also checks that there is
  // exactly one paragraph.
  report.failure = BuildFailure{BuildFailure::Kind::kNoIndexDirectory, "", 0};
  EXPECT_EQ(BuildOutcomeMessage(report),
            Sjis("インデックス作成ディレクトリが指定されていないため、部分インデックスファイルを"
                 "統合できませんでした(現在のディレクトリに残っています)。\n"
                 "インデックスは作成されていません。検索には以前のインデックスが使われます。"));
}

}  // namespace
}  // namespace shell

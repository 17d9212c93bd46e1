// How the window words file errors: Japanese, the file in host form, the reason.

#include "shell/file_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/code_page.h"
#include "platform/directory_lock.h"
#include "platform/host_path.h"
#include "platform/process_lock.h"
#include "test_support/temp_directory.h"

namespace shell {
namespace {

using platform::InUseError;
using std::chrono::milliseconds;

// Each message is converted to UTF-8 before comparison, so the expected texts can be written as
// plain UTF-8 literals.
TEST(FileErrorTextTest, SaysWhatFailedOnWhichFileAndWhy) {
  testing_support::TempDirectory temp;
  const std::string host = temp.path().string();
  // The temporary directory in program form with a final backslash; HostFormOf maps it back, so
  // messages start with host + "/", and a directory message ends with "/".
  const std::string idx = platform::ProgramPathOfHost(host) + "\\";
  // Used as given, since a profile path goes into the message without conversion.
  const std::string profile = "/home/me/.config/indexer/INDEXER.INI";
  struct Case {
    const char* what;
    std::string message;
    std::string want;  // UTF-8
  };
  // The waits show each rule of Waited: 5000 ms as "5 秒", 250 ms as "250 ミリ秒", and 0 ms as nothing
  // at all.
  const Case cases[] = {
      {"refused write",
       FileErrorMessage(platform::FileError(idx + "IDX_TEST.000", "create", EACCES)),
       host + "/IDX_TEST.000 を作成できません: 書き込みが許可されていません"},
      {"file ended early", FileErrorMessage(platform::EndOfFileError(idx + "$$TMP$$.A")),
       host + "/$$TMP$$.A が途中で終わっています(壊れているか、別のプログラムが書き込み中です)"},
      {"another writer in the directory", FileErrorMessage(platform::DirectoryInUseError(idx)),
       "インデックスディレクトリ " + host +
           "/ では別のインデックス作成・統合・単語リスト作成・ダンプが実行中です。"
           "終わってからもう一度実行してください。"},
      {"a search waited for a writer in the directory",
       FileErrorMessage(InUseError(idx, InUseError::Subject::kIndexDirectory,
                                   InUseError::Holder::kWriter, milliseconds{5000}, "x")),
       "インデックスディレクトリ " + host +
           "/ では別のインデックス作成・統合・単語リスト作成・ダンプが実行中です(5 秒待ちました)。"
           "終わってからもう一度実行してください。"},
      {"a writer waited for searches in the directory",
       FileErrorMessage(InUseError(idx, InUseError::Subject::kIndexDirectory,
                                   InUseError::Holder::kReaders, milliseconds{250}, "x")),
       "インデックスディレクトリ " + host +
           "/ はまだ検索が読み込み中です(250 ミリ秒待ちました)。"
           "検索が終わってからもう一度実行してください。"},
      {"another writer through the profile",
       FileErrorMessage(InUseError(profile, InUseError::Subject::kProfile,
                                   InUseError::Holder::kWriter, milliseconds{0}, "x")),
       "設定ファイル " + profile +
           " は別のインデックス作成・統合・単語リスト作成・ダンプが使用中です。"
           "終わってからもう一度実行してください。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Cp932ToUtf8(c.message), c.want) << c.what;
  }
}

}  // namespace
}  // namespace shell

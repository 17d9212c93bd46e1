/*
 * Builds the Japanese, code page 932 texts for file errors. FileErrorMessage names the file by
 * HostFormOf, then picks a wording from the error's dynamic type: a file that ended early, an
 * index in the wrong format, a lock another process holds (InUseMessage, with Waited), or
 * otherwise the operation's verb from Failed followed by ReasonText for the error number.
 * IsReading lets the reason tell a refused read from a refused write, so the operation string a
 * platform error carries decides the wording.
 */
#include "shell/file_error_text.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/current_directory.h"
#include "platform/host_path.h"
#include "platform/process_lock.h"
#include "store/index_format_error.h"
#include "ui/ui_text.h"

namespace shell {
namespace {

using ui::Cp932Text;

// "seek in" counts as reading, so EACCES on a seek gets the refused-read wording.
bool IsReading(std::string_view operation) {
  return operation == "open" || operation == "read" || operation == "seek in";
}

// What could not be done to the file, after its name.
std::string Failed(std::string_view operation) {
  struct Verb {
    std::string_view operation;
    std::string_view japanese;
  };
  static constexpr Verb kVerbs[] = {
      {"open", " を開けません"},
      {"read", " を読み込めません"},
      {"seek in", " を読み込めません"},
      {"create", " を作成できません"},
      {"write", " に書き込めません"},
      {"close", " への書き込みを終えられません"},
      {"replace", " を置き換えられません"},
      {"write to disk", " をディスクに書き込めません"},
      {"delete", " を削除できません"},
      {"lock", " をロックできません"},
      {"index", " をインデックスに登録できません"},
      {"create the folder of", " のフォルダを作成できません"},
  };
  // An operation not in the table falls through to the general verb instead of failing.
  for (const Verb& verb : kVerbs) {
    if (verb.operation == operation) return Cp932Text(verb.japanese);
  }
  return Cp932Text(" を処理できません");
}

// "(5 秒待ちました)" for a refusal that waited, nothing for one refused at once.
std::string Waited(std::chrono::milliseconds waited) {
  // A refusal that did not wait adds nothing to the message.
  if (waited.count() == 0) return {};
  const auto count = waited.count();
  // Whole seconds are shown in seconds, anything else in milliseconds: 5000 gives "5 秒", 250 gives
  // "250 ミリ秒", 1500 gives "1500 ミリ秒".
  const std::string amount = count % 1000 == 0 ? std::to_string(count / 1000) + Cp932Text(" 秒")
                                               : std::to_string(count) + Cp932Text(" ミリ秒");
  return "(" + amount + Cp932Text("待ちました)");
}

// A lock that another process holds: what is locked, by whom, how long the request waited.
std::string InUseMessage(const platform::InUseError& error) {
  using platform::InUseError;
  const bool profile = error.subject() == InUseError::Subject::kProfile;
  // A profile is named by its host path already.
  std::string text = profile ? Cp932Text("設定ファイル ") + error.path()
                             : Cp932Text("インデックスディレクトリ ") + HostFormOf(error.path());
  // Searches holding the lock get their own wording and return early, so the writer wording is
  // never appended to it.
  if (error.holder() == InUseError::Holder::kReaders) {
    return text + Cp932Text(" はまだ検索が読み込み中です") + Waited(error.waited()) +
           Cp932Text("。検索が終わってからもう一度実行してください。");
  }
  text += profile
              ? Cp932Text(" は別のインデックス作成・統合・単語リスト作成・ダンプが使用中です")
              : Cp932Text(" では別のインデックス作成・統合・単語リスト作成・ダンプが実行中です");
  return text + Waited(error.waited()) + Cp932Text("。終わってからもう一度実行してください。");
}

}  // namespace

std::string HostFormOf(std::string_view program_path) {
  std::string host = platform::ResolveHostPath(program_path);
  // An empty resolution means the path names no host file, so the program path is returned
  // unchanged.
  if (host.empty()) return std::string(program_path);
  // A relative result is joined to the host current directory, adding a '/' when it lacks one; it
  // stays relative when that directory is unknown.
  if (host[0] != '/') {
    std::string current = platform::HostCurrentDirectory();
    if (!current.empty()) {
      if (current.back() != '/') current += '/';
      host = current + host;
    }
  }
  return platform::ProgramNameOfHost(host);
}

std::string ReasonText(int error_number, std::string_view operation) {
  switch (error_number) {
    // Empty for no error, so FileErrorMessage appends no ": " part.
    case 0:
      return {};
    case EACCES:
    case EPERM:
      return Cp932Text(IsReading(operation) ? "読み取りが許可されていません"
                                            : "書き込みが許可されていません");
    // For a write, such as "create", the missing piece can only be the folder.
    case ENOENT:
      return Cp932Text(IsReading(operation) ? "ファイルまたはフォルダがありません"
                                            : "フォルダがありません");
    case ENOTDIR:
      return Cp932Text("パスの途中にフォルダでないものがあります");
    case EISDIR:
      return Cp932Text("フォルダです");
    case ENOSPC:
      return Cp932Text("ディスクに空きがありません");
    case EDQUOT:
      return Cp932Text("ディスクの使用量の制限を超えました");
    case EROFS:
      return Cp932Text("読み取り専用のファイルシステムです");
    case ENOMEM:
      return Cp932Text("メモリが足りません");
    case EFBIG:
      return Cp932Text("ファイルが大きすぎます");
    case ENAMETOOLONG:
      return Cp932Text("名前が長すぎます");
    case EMFILE:
    case ENFILE:
      return Cp932Text("開いているファイルが多すぎます");
    case EIO:
      return Cp932Text("入出力エラーが起きました");
    case ELOOP:
      return Cp932Text("シンボリックリンクが循環しています");
    case EEXIST:
      return Cp932Text("同じ名前のものがあります");
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
      return Cp932Text("別のプログラムが使用中です");
    // Numbers without a Japanese text fall back to the system's own wording.
    default:
      return std::strerror(error_number);
  }
}

std::string FileErrorMessage(const platform::FileError& error) {
  const std::string file = HostFormOf(error.path());
  // Each special error type is tested before the general case, which would otherwise catch every
  // FileError; an early end and a wrong format ignore the error number.
  if (dynamic_cast<const platform::EndOfFileError*>(&error) != nullptr) {
    return file +
           Cp932Text(" が途中で終わっています(壊れているか、別のプログラムが書き込み中です)");
  }
  if (dynamic_cast<const store::IndexFormatError*>(&error) != nullptr) {
    return file + Failed(error.operation()) + Cp932Text(": インデックスの形式が正しくありません");
  }
  if (const auto* in_use = dynamic_cast<const platform::InUseError*>(&error)) {
    return InUseMessage(*in_use);
  }
  // General case, e.g. "create" with EACCES: file + " を作成できません" + ": " + "書き込みが許可されていません".
  std::string message = file + Failed(error.operation());
  const std::string reason = ReasonText(error.error_number(), error.operation());
  if (!reason.empty()) message += ": " + reason;
  return message;
}

}  // namespace shell

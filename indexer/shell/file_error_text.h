#ifndef INDEXER_SHELL_FILE_ERROR_TEXT_H_
#define INDEXER_SHELL_FILE_ERROR_TEXT_H_

#include <string>
#include <string_view>

#include "platform/file_error.h"

namespace shell {

// How the window tells a person about files: in Japanese, naming each file as the person knows
// it. Every text is code page 932, for a message box.

// A program path as the host names it ("C:\HOME\ME\IDX\IDX_TEST.000" is
// "/home/me/idx/IDX_TEST.000" when /home/me/idx exists: each existing component as it is
// spelled on disk, the rest as given); a relative path is shown from the current directory. The
// program path itself when it names no host file (another drive).
std::string HostFormOf(std::string_view program_path);

// Why an operation on a file failed, from the system's error number:
// "書き込みが許可されていません", "ファイルまたはフォルダがありません", ... `operation` is the verb
// the error carries ("open", "create", ...), which tells a refused read from a refused write. The
// system's own (English) text for an error number without a Japanese one; empty for 0.
std::string ReasonText(int error_number, std::string_view operation);

// The message for a file error that ended a command:
//   "/home/me/idx/IDX_TEST.000 を作成できません: 書き込みが許可されていません"
//   "/home/me/idx/$$TMP$$.A が途中で終わっています(壊れているか、別のプログラムが書き込み中です)"
// and, for a lock that another process holds (platform::InUseError), what is locked, by whom and
// how long the command waited:
//   "インデックスディレクトリ /home/me/idx では別のインデックス作成・統合・単語リスト作成・ダンプが
//    実行中です。終わってからもう一度実行してください。"
//   "設定ファイル /home/me/.config/indexer/INDEXER.INI は別のインデックス作成・統合・単語リスト
//    作成・ダンプが使用中です(5 秒待ちました)。終わってからもう一度実行してください。"
//   "インデックスディレクトリ /home/me/idx はまだ検索が読み込み中です(5 秒待ちました)。検索が
//    終わってからもう一度実行してください。"
std::string FileErrorMessage(const platform::FileError& error);

}  // namespace shell

#endif  // INDEXER_SHELL_FILE_ERROR_TEXT_H_

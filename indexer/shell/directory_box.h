#ifndef INDEXER_SHELL_DIRECTORY_BOX_H_
#define INDEXER_SHELL_DIRECTORY_BOX_H_

#include <optional>
#include <string>

namespace shell {

// What the OK of a dialog does with a directory box (the build dialogs' dictionary and index
// directories, the directory chooser's path): the directory as typed becomes the value the
// program keeps, "C:\...\" with its final backslash (platform/directory_value.h), a relative
// one taken from the process's current directory; indexer-cli turns its directory arguments
// into values by the same rule. An empty box stays empty.
//
// Returns nothing when `directory` now holds the value; otherwise it is left as typed and the
// message to show (code page 932) says why it cannot be used, naming it:
//   "ドライブ D: はありません(C: がルートです): D:\dic"
//   "現在のディレクトリがわからないため、相対パスの場所を決められません: dic"
//   "ディレクトリ名が長すぎます(259 バイトまで): C:\…"
std::optional<std::string> TakeTypedDirectory(std::string& directory);

}  // namespace shell

#endif  // INDEXER_SHELL_DIRECTORY_BOX_H_

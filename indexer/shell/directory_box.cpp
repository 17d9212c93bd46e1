/*
 * Converts the typed directory with platform::DirectoryValueOf, reading it as code page 932 and
 * taking a relative path from the host's current directory. On success the value is moved into
 * `directory`; otherwise the problem is named in a code page 932 message.
 */
#include "shell/directory_box.h"

#include <variant>

#include "platform/current_directory.h"
#include "platform/directory_value.h"
#include "platform/profile.h"
#include "ui/ui_text.h"

namespace shell {

std::optional<std::string> TakeTypedDirectory(std::string& directory) {
  using Kind = platform::DirectoryValueProblem::Kind;
  std::variant<std::string, platform::DirectoryValueProblem> value = platform::DirectoryValueOf(
      directory, platform::PathEncoding::kCp932, platform::HostCurrentDirectory());
  if (auto* taken = std::get_if<std::string>(&value)) {
    directory = std::move(*taken);
    return std::nullopt;
  }
  switch (std::get<platform::DirectoryValueProblem>(value).kind) {
    case Kind::kOtherDrive:
      // `directory` is still as typed here, so substr(0, 2) is its drive, e.g. "D:" from "D:\dic".
      return ui::Cp932Text("ドライブ ") + directory.substr(0, 2) +
             ui::Cp932Text(" はありません(C: がルートです): ") + directory;
    case Kind::kNoCurrentDirectory:
      return ui::Cp932Text("現在のディレクトリがわからないため、相対パスの場所を決められません: ") +
             directory;
    case Kind::kTooLong:
      break;
  }
  return ui::Cp932Text("ディレクトリ名が長すぎます(") +
         std::to_string(platform::Profile::kMaxValueLength) + ui::Cp932Text(" バイトまで): ") +
         directory;
}

}  // namespace shell

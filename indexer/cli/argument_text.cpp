/*
 * Converts command-line arguments from UTF-8 into the program's code-page-932 values. Each refusal
 * from the platform conversion becomes a one-line ArgumentError that quotes the argument as typed.
 * A separate helper makes host paths absolute against the current directory.
 */
#include "cli/argument_text.h"

#include "platform/code_page.h"
#include "platform/directory_value.h"
#include "platform/profile.h"

namespace cli {

std::variant<std::string, ArgumentError> DirectoryArgument(
    std::string_view utf8, std::string_view host_current_directory) {
  using Kind = platform::DirectoryValueProblem::Kind;
  std::variant<std::string, platform::DirectoryValueProblem> value =
      platform::DirectoryValueOf(utf8, platform::PathEncoding::kUtf8, host_current_directory);
  // A successful conversion returns at once. Only a problem reaches the switch.
  if (auto* directory = std::get_if<std::string>(&value)) return std::move(*directory);
  switch (std::get<platform::DirectoryValueProblem>(value).kind) {
    case Kind::kOtherDrive:
      // substr(0, 2) takes the drive as typed: "D:\dic" gives "D:".
      return ArgumentError{"no drive " + std::string(utf8.substr(0, 2)) + " in '" +
                           std::string(utf8) + "': drive C: is the root of the file system"};
    case Kind::kNoCurrentDirectory:
      return ArgumentError{"cannot tell the current directory to place '" + std::string(utf8) +
                           "' in"};
    case Kind::kTooLong:
      // kTooLong leaves the switch for the message after it. That message also serves any kind the
      // switch does not name.
      break;
  }
  return ArgumentError{"the directory '" + std::string(utf8) + "' is longer than the " +
                       std::to_string(platform::Profile::kMaxValueLength) +
                       " bytes a profile value can hold"};
}

std::variant<std::string, ArgumentError> Cp932Argument(std::string_view utf8, std::string_view what,
                                                       std::size_t max_length) {
  std::optional<std::string> converted = platform::Utf8ToCp932Exactly(utf8);
  if (!converted) {
    return ArgumentError{"the " + std::string(what) + " '" + std::string(utf8) +
                         "' holds a character that code page 932 lacks"};
  }
  // The limit counts code-page-932 bytes after conversion, not UTF-8 bytes. A full-width kana is
  // three bytes in UTF-8 but two here.
  if (converted->size() > max_length) {
    return ArgumentError{"the " + std::string(what) + " '" + std::string(utf8) +
                         "' is longer than the " + std::to_string(max_length) +
                         " bytes a profile value can hold"};
  }
  return *std::move(converted);
}

std::string AbsoluteHostPath(std::string_view host_path, std::string_view host_current_directory) {
  // Only a leading '/' makes a path absolute. Anything else, a Windows-looking "C:\x" included, is
  // put under the current directory.
  if (!host_path.empty() && host_path[0] == '/') return std::string(host_path);
  std::string absolute(host_current_directory);
  // A '/' is added only when one is missing: "/home/u" and "a" give "/home/u/a", "/" gives "/a",
  // and an empty current directory also gives "/a".
  if (absolute.empty() || absolute.back() != '/') absolute += '/';
  absolute += host_path;
  return absolute;
}

}  // namespace cli

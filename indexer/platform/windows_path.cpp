/*
 * Reads Windows paths by the header's rules: helpers find the drive prefix and where the base name
 * starts, and the exported functions cut views of the caller's string at those offsets, so their
 * results live only as long as that string. Only ParseWindowsPath honours the chosen encoding;
 * BaseNameStart, and so the directory and base-name functions, always steps through text as code
 * page 932.
 */
#include "platform/windows_path.h"

#include "platform/shift_jis.h"

namespace platform {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::size_t DrivePrefixLength(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0]) ? 2 : 0;
}

// In code page 932, CharacterLengthAt steps over a double-byte character as a whole, so its second
// byte 0x5C is never tested as a separator; in UTF-8 every byte is a step of its own.
std::size_t CharacterLength(std::string_view text, std::size_t at, PathEncoding encoding) {
  return encoding == PathEncoding::kCp932 ? CharacterLengthAt(text, at) : 1;
}

std::optional<char> DriveLetterOf(std::string_view path) {
  if (DrivePrefixLength(path) == 0) return std::nullopt;
  const char letter = path[0];
  // Lower-case letters are mapped to upper case, so "d:\x" gives 'D'.
  return letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool IsRootedPath(std::string_view path) {
  const std::string_view rest = path.substr(DrivePrefixLength(path));
  return !rest.empty() && IsPathSeparator(rest[0]);
}

// Where the base name of `path` begins: after the last separator, or after the drive prefix.
std::size_t BaseNameStart(std::string_view path) {
  std::size_t start = DrivePrefixLength(path);
  for (std::size_t i = start; i < path.size();) {
    if (IsPathSeparator(path[i])) {
      // The pre-increment puts start just past the separator: for "C:\DIC\A" it ends at 7, where
      // "A" begins.
      start = ++i;
    } else {
      i += CharacterLengthAt(path, i);
    }
  }
  return start;
}

}  // namespace

WindowsPathParts ParseWindowsPath(std::string_view path, PathEncoding encoding) {
  WindowsPathParts parts;
  parts.drive = DriveLetterOf(path);
  path = WithoutDrive(path);
  parts.rooted = !path.empty() && IsPathSeparator(path[0]);
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < path.size()) {
    if (IsPathSeparator(path[i])) {
      // Runs of separators yield no empty component, since start already equals i after the first
      // of them.
      if (i > start) parts.components.push_back(path.substr(start, i - start));
      parts.trailing_separator = true;
      start = ++i;
      continue;
    }
    // Any character after a separator clears the flag, so it stays true only when the path ends
    // with a separator.
    parts.trailing_separator = false;
    i += CharacterLength(path, i, encoding);
  }
  if (i > start) parts.components.push_back(path.substr(start, i - start));
  return parts;
}

std::string_view WithoutDrive(std::string_view path) {
  return path.substr(DrivePrefixLength(path));
}

bool IsBareFileName(std::string_view path) { return BaseNameStart(path) == 0; }

std::string_view DirectoryPartOf(std::string_view path) {
  return path.substr(0, BaseNameStart(path));
}

std::string_view BaseNameOf(std::string_view path) { return path.substr(BaseNameStart(path)); }

std::string DirectoryOf(std::string_view path) {
  const std::string_view directory = DirectoryPartOf(path);
  // A directory part that does not end with a separator is a drive alone: "c:feng5a.txt" has "c:",
  // so the result is empty.
  if (directory.empty() || !IsPathSeparator(directory.back())) return std::string();
  return UpperCased(directory);
}

std::string AnchoredPath(std::string_view path, std::string_view current_directory_prefix) {
  if (IsRootedPath(path)) return std::string(path);
  const std::optional<char> drive = DriveLetterOf(path);
  // The path is returned unchanged when its drive differs from the prefix's, and also when the
  // prefix has no drive at all.
  if (drive && drive != DriveLetterOf(current_directory_prefix)) return std::string(path);
  std::string anchored(current_directory_prefix);
  anchored += WithoutDrive(path);
  return anchored;
}

}  // namespace platform

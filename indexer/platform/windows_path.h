#ifndef INDEXER_PLATFORM_WINDOWS_PATH_H_
#define INDEXER_PLATFORM_WINDOWS_PATH_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The one place that says how a Windows path is read: where its drive, its root, its directory
// part and its name are. Every layer that takes a path apart uses these rules, so that the
// file the platform opens, the name a listing yields, the base name a build measures and the
// directory a dialog keeps all agree.
//
//   - A drive prefix is an ASCII letter and a colon ("C:", "d:"). Nothing else before a colon
//     is a drive.
//   - Separators are the backslash and the slash (the host's separator, accepted wherever a
//     path is). In code page 932 text a byte 0x5C that is the second byte of a double-byte
//     character ("表" is 0x95 0x5C) is not a separator; in UTF-8 text every byte below 0x80
//     stands for itself.
//   - A path is rooted when a separator follows its drive prefix (or begins it, without one);
//     every other path, "C:NAME" among them, is relative to the current directory.
//   - The directory part runs up to and including the last separator, or the drive's colon
//     when there is no separator after it; the base name is the rest. A path whose base name
//     is empty (it ends with a separator, or is a drive alone) names a directory, never a file.
//   - A bare file name has neither a drive nor a separator.
//
// The table of every case is in windows_path_test.cpp.

enum class PathEncoding {
  kCp932,  // the program's paths
  kUtf8,   // paths typed on the command line
};

// Whether `c` separates the components of a path (see above for the second-byte rule).
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// A path taken apart: its drive letter (upper-cased) when it has a drive prefix, whether it is
// rooted, whether it ends with a separator, and its components between separators in order
// (empty components, as in "C:\\A\\\\B", are left out; "." and ".." are kept as they are).
struct WindowsPathParts {
  std::optional<char> drive;
  bool rooted = false;
  bool trailing_separator = false;
  std::vector<std::string_view> components;
};

WindowsPathParts ParseWindowsPath(std::string_view path,
                                  PathEncoding encoding = PathEncoding::kCp932);

// `path` without its drive prefix ("C:\DIC\" is "\DIC\", "C:DIC" is "DIC").
std::string_view WithoutDrive(std::string_view path);

bool IsBareFileName(std::string_view path);

// The directory part, with its separator ("C:\DIC\FENG5A.TXT" is "C:\DIC\").
std::string_view DirectoryPartOf(std::string_view path);

// BaseNameOf: the base name, the part after the directory part ("C:\DIC\FENG5A.TXT" is
// "FENG5A.TXT"); the whole path when it has neither separator nor drive.
std::string_view BaseNameOf(std::string_view path);

// DirectoryOf: the directory part up to and including its last separator, with ASCII letters
// upper-cased ("c:\dic\feng5a.txt" is "C:\DIC\"), as the dictionary selection keeps the
// directory of a chosen file; second bytes are never upper-cased. A path without a separator
// gives the empty string ("c:feng5a.txt" too: a drive alone is no directory value).
std::string DirectoryOf(std::string_view path);

// `path` as it names the same file whatever the current directory becomes: a relative path is
// put after `current_directory_prefix` (the current directory followed by a backslash, see
// current_directory.h) without its drive prefix; a rooted path, and a relative path on a drive
// other than the current directory's, are returned as they are.
std::string AnchoredPath(std::string_view path, std::string_view current_directory_prefix);

}  // namespace platform

#endif  // INDEXER_PLATFORM_WINDOWS_PATH_H_

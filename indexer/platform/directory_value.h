#ifndef INDEXER_PLATFORM_DIRECTORY_VALUE_H_
#define INDEXER_PLATFORM_DIRECTORY_VALUE_H_

#include <string>
#include <string_view>
#include <variant>

#include "platform/windows_path.h"

namespace platform {

// The form in which the program keeps a directory (a dialog's directory box, a profile value,
// the prefix a build puts before file names): an absolute Windows path of drive C: that ends
// with exactly one backslash, such as "C:\home\me\dic\" ("C:\" for the root).
//
// DirectoryValueOf turns a directory as a person types it into that form, the same way for the
// build dialogs, the directory chooser and the command line, so that a build writes into the
// directory that was meant whichever front end was given it:
//   - host form: "/home/me/dic" is "C:\home\me\dic\";
//   - Windows form: "C:\home\me\dic" and "\home\me\dic" are the same, with or without the final
//     backslash; "C:dic" is relative;
//   - a relative path ("dic", "../dic") is taken from `host_current_directory` (an absolute host
//     path);
//   - '/' and '\' both separate (a 0x5C that is the second byte of a double-byte character does
//     not, in code page 932 text); "." and ".." are resolved by name, without looking at the
//     disk, so a directory that does not exist yet can be named;
//   - names typed in UTF-8 are converted as host file names are (host_path.h), so that the
//     program finds the directory again; names in code page 932 are kept byte for byte.
// The empty string stays empty (an empty box). What cannot be such a value is refused:
//   - kOtherDrive: a drive other than C: ("D:\dic"), which does not exist;
//   - kNoCurrentDirectory: a relative path while the current directory is unknown;
//   - kTooLong: a value longer than a profile value can be read back
//     (Profile::kMaxValueLength bytes): a build would store it and then work in a directory cut
//     short.
struct DirectoryValueProblem {
  enum class Kind { kOtherDrive, kNoCurrentDirectory, kTooLong };
  Kind kind;
};

std::variant<std::string, DirectoryValueProblem> DirectoryValueOf(
    std::string_view typed, PathEncoding encoding, std::string_view host_current_directory);

}  // namespace platform

#endif  // INDEXER_PLATFORM_DIRECTORY_VALUE_H_

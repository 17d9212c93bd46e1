#ifndef INDEXER_PLATFORM_WINDOWS_PATH_H_
#define INDEXER_PLATFORM_WINDOWS_PATH_H_

#include <string>
#include <string_view>

namespace platform {

// How the program takes its Windows paths (code page 932) apart.

// DirectoryOf: the directory part of `path`, up to and including its last backslash, with ASCII
// letters upper-cased ("c:\dic\feng5a.txt" is "C:\DIC\"), as the dictionary selection keeps the
// directory of a chosen file. A byte 0x5C that is the second byte of a double-byte character
// ("表" is 0x95 0x5C) is not a backslash, and second bytes are never upper-cased. A path without
// a backslash gives the empty string.
std::string DirectoryOf(std::string_view path);

}  // namespace platform

#endif  // INDEXER_PLATFORM_WINDOWS_PATH_H_

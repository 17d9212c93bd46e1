#ifndef INDEXER_PLATFORM_CODE_PAGE_H_
#define INDEXER_PLATFORM_CODE_PAGE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Conversion between code page 932 (the program's own byte strings) and UTF-8 (host file
// names, terminal output, the window system), as the C library's iconv "CP932" converts them.
// CP932 text is decoded through a table of iconv's answers written at build time
// (cp932_decoding_table.h), so long texts cost a table lookup per character and a short one
// does not load iconv's CP932 module.
//
// The lossy conversions never fail: whatever cannot be represented on the other side becomes
// one '?', as the system's own conversions do. A byte that does not begin a valid CP932
// character (0x80, 0xA0, 0xFD-0xFF, a lead byte without a valid second byte) is one
// unrepresentable character; so is a byte that does not begin a valid UTF-8 sequence.
// ASCII passes through both ways unchanged (0x5C stays the backslash, 0x7E the tilde).

std::string Cp932ToUtf8(std::string_view cp932);
// The UTF-8 bytes that Cp932ToUtf8Into may write for `cp932_bytes` bytes: three per byte (a
// half-width katakana is three bytes in UTF-8) and a few for whole-character copies.
constexpr std::size_t Utf8RoomForCp932(std::size_t cp932_bytes) { return cp932_bytes * 3 + 4; }
// Cp932ToUtf8 into `utf8`, which has room for Utf8RoomForCp932(cp932.size()) bytes; returns
// the end of what it wrote.
char* Cp932ToUtf8Into(std::string_view cp932, char* utf8);
std::string Utf8ToCp932(std::string_view utf8);

// Exact conversions: empty when some character has no counterpart.
std::optional<std::string> Cp932ToUtf8Exactly(std::string_view cp932);
std::optional<std::string> Utf8ToCp932Exactly(std::string_view utf8);

// CP932 to UTF-8 for naming host files: valid characters are converted, bytes that do not form
// a CP932 character are kept as they are (the host accepts any byte but '/' and NUL in a name).
// Unlike '?', this keeps two different malformed names apart.
std::string Cp932ToUtf8KeepingInvalidBytes(std::string_view cp932);

}  // namespace platform

#endif  // INDEXER_PLATFORM_CODE_PAGE_H_

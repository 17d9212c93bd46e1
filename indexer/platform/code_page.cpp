#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/cp932_decoding_table.h"

namespace platform {
namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// An invalid or unrepresentable UTF-8 character: its lead byte and as many of the continuation
// bytes it announces as follow (a sequence cut short is one bad character); a byte that cannot
// begin a sequence alone.
std::size_t SkipUtf8(std::string_view rest) {
  unsigned char lead = static_cast<unsigned char>(rest[0]);
  std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
  std::size_t bad = 1;
  while (bad < length && bad < rest.size() &&
         (static_cast<unsigned char>(rest[bad]) & 0xC0) == 0x80) {
    ++bad;
  }
  return bad;
}

// The conversion from UTF-8 to CP932, one descriptor per thread: iconv descriptors keep shift
// state and must not be shared between threads.
class Utf8ToCp932Converter {
 public:
  Utf8ToCp932Converter() : descriptor_(::iconv_open("CP932", "UTF-8")) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("iconv cannot convert from UTF-8 to CP932");
    }
  }
  ~Utf8ToCp932Converter() { ::iconv_close(descriptor_); }
  Utf8ToCp932Converter(const Utf8ToCp932Converter&) = delete;
  Utf8ToCp932Converter& operator=(const Utf8ToCp932Converter&) = delete;

  // Converts `input`. A character that cannot be converted (or is cut off at the end) ends an
  // `exact` conversion with nothing; otherwise it becomes one '?' (SkipUtf8 tells its bytes).
  std::optional<std::string> Convert(std::string_view input, bool exact) {
    ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    std::string output;
    output.reserve(input.size() * 3 / 2 + 8);
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char chunk[1024];
    while (in_left > 0) {
      char* out = chunk;
      std::size_t out_left = sizeof chunk;
      std::size_t result = ::iconv(descriptor_, &in, &in_left, &out, &out_left);
      output.append(chunk, static_cast<std::size_t>(out - chunk));
      if (result != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: the character at `in` cannot be converted.
      if (exact) return std::nullopt;
      const std::size_t bad = SkipUtf8(std::string_view(in, in_left));
      output.push_back('?');
      in += bad;
      in_left -= bad;
      ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
    return output;
  }

 private:
  iconv_t descriptor_;
};

Utf8ToCp932Converter& ToCp932() {
  thread_local Utf8ToCp932Converter converter;
  return converter;
}

enum class Unconvertible { kFail, kQuestionMark, kKeepBytes };

// The character at the start of `rest` (not empty, first byte 0x80 or above), from the table
// written at build time from iconv's answers (cp932_decoding_table.h).
const cp932_table::Character& Cp932CharacterAt(std::string_view rest) {
  static constexpr cp932_table::Character kNotACharacter{};
  const auto lead = static_cast<unsigned char>(rest[0]);
  switch (cp932_table::kKinds[lead]) {
    case cp932_table::Kind::kSingle:
      return cp932_table::kSingles[lead];
    case cp932_table::Kind::kLead:
      if (rest.size() < 2) return kNotACharacter;
      return cp932_table::kRows[cp932_table::kRowOfLead[lead] - 1]
                               [static_cast<unsigned char>(rest[1])];
    case cp932_table::Kind::kInvalid:
      break;
  }
  return kNotACharacter;
}

// The length of the run of ASCII bytes at the start of `text`, looked at eight bytes at a time.
std::size_t AsciiRun(const char* text, std::size_t size) {
  std::size_t run = 0;
  while (size - run >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text + run, 8);
    if ((word & 0x8080808080808080u) != 0) break;
    run += 8;
  }
  while (run < size && static_cast<unsigned char>(text[run]) < 0x80) ++run;
  return run;
}

// Converts `input` from CP932 to UTF-8 into `out`, which has room for
// Utf8RoomForCp932(input.size()) bytes (a character's four bytes are copied whole); a byte that
// begins no character is handled as `policy` says. Returns the end of the output, or nullptr for
// kFail.
char* DecodeCp932(std::string_view input, Unconvertible policy, char* out) {
  const char* in = input.data();
  const char* const end = in + input.size();
  while (in < end) {
    // Runs of ASCII, which is most of a dictionary's bytes, are copied as they are.
    const std::size_t run = AsciiRun(in, static_cast<std::size_t>(end - in));
    std::memcpy(out, in, run);
    out += run;
    in += run;
    if (in == end) break;
    const cp932_table::Character& character =
        Cp932CharacterAt(std::string_view(in, static_cast<std::size_t>(end - in)));
    if (character.length != 0) {
      std::memcpy(out, character.utf8, 4);  // the bytes after utf8_length are overwritten later
      out += character.utf8_length;
      in += character.length;
      continue;
    }
    if (policy == Unconvertible::kFail) return nullptr;
    *out++ = policy == Unconvertible::kQuestionMark ? '?' : *in;
    ++in;
  }
  return out;
}

// DecodeCp932 onto the end of `output`; false for kFail.
bool DecodeCp932(std::string_view input, Unconvertible policy, std::string& output) {
  const std::size_t start = output.size();
  output.resize(start + Utf8RoomForCp932(input.size()));
  char* end = DecodeCp932(input, policy, output.data() + start);
  output.resize(end ? static_cast<std::size_t>(end - output.data()) : start);
  return end != nullptr;
}

}  // namespace

char* Cp932ToUtf8Into(std::string_view cp932, char* utf8) {
  return DecodeCp932(cp932, Unconvertible::kQuestionMark, utf8);
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string utf8;
  utf8.reserve(cp932.size() * 3 / 2);
  DecodeCp932(cp932, Unconvertible::kQuestionMark, utf8);
  return utf8;
}

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return *ToCp932().Convert(utf8, false);
}

std::optional<std::string> Cp932ToUtf8Exactly(std::string_view cp932) {
  std::string utf8;
  if (!DecodeCp932(cp932, Unconvertible::kFail, utf8)) return std::nullopt;
  return utf8;
}

std::optional<std::string> Utf8ToCp932Exactly(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return ToCp932().Convert(utf8, true);
}

std::string Cp932ToUtf8KeepingInvalidBytes(std::string_view cp932) {
  std::string utf8;
  DecodeCp932(cp932, Unconvertible::kKeepBytes, utf8);
  return utf8;
}

}  // namespace platform

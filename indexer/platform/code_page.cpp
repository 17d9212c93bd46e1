#include "platform/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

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

// The CP932 decoding, learnt from iconv once per thread and kept as a table: a source text of
// many lines would otherwise cost a trip through iconv's per-character machinery for each
// line. iconv stays the authority on which byte sequences are characters and what they become;
// the table only remembers its answers, a row of 256 second bytes at a time, for the lead
// bytes the text actually uses.
enum class Unconvertible { kFail, kQuestionMark, kKeepBytes };

// What one position of a CP932 text is: `length` bytes (1 or 2) forming a character whose
// UTF-8 form is utf8[0, utf8_length); length 0 when the byte there begins no character.
struct Cp932Character {
  std::uint8_t length = 0;
  std::uint8_t utf8_length = 0;
  char utf8[4] = {};
};

class Cp932Decoder {
 public:
  using Character = Cp932Character;

  static Cp932Decoder& ForThisThread() {
    thread_local Cp932Decoder decoder;
    return decoder;
  }

  // The character at the start of `rest` (not empty, first byte 0x80 or above).
  const Character& At(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    const Kind kind = kinds_[lead];
    if (kind == Kind::kSingle) return singles_[lead];
    if (kind == Kind::kLead && rest.size() >= 2) {
      std::unique_ptr<Row>& row = rows_[lead];
      if (!row) row = LearnRow(lead);
      return (*row)[static_cast<unsigned char>(rest[1])];
    }
    return kNotACharacter;
  }

 private:
  enum class Kind : std::uint8_t { kInvalid, kSingle, kLead };
  using Row = std::array<Character, 256>;
  static constexpr Character kNotACharacter{};

  Cp932Decoder() : descriptor_(::iconv_open("UTF-8", "CP932")) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("iconv cannot convert from CP932 to UTF-8");
    }
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char input[1] = {static_cast<char>(byte)};
      Character character;
      const int result = Decode(std::string_view(input, 1), character);
      if (result == 1) {
        kinds_[byte] = Kind::kSingle;
        singles_[byte] = character;
      } else {
        // A byte that iconv finds cut short alone is the first of two.
        kinds_[byte] = result == kIncomplete ? Kind::kLead : Kind::kInvalid;
      }
    }
  }
  ~Cp932Decoder() { ::iconv_close(descriptor_); }
  Cp932Decoder(const Cp932Decoder&) = delete;
  Cp932Decoder& operator=(const Cp932Decoder&) = delete;

  static constexpr int kIncomplete = -2;

  // Decodes the first character of `input` into `character`: the number of bytes it took, or
  // kIncomplete when the input ends inside it, or -1 when it is not a character.
  int Decode(std::string_view input, Character& character) {
    ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char* out = character.utf8;
    std::size_t out_left = sizeof character.utf8;
    const std::size_t result = ::iconv(descriptor_, &in, &in_left, &out, &out_left);
    const auto consumed = static_cast<int>(input.size() - in_left);
    if (result == static_cast<std::size_t>(-1) && consumed == 0) {
      return errno == EINVAL ? kIncomplete : -1;
    }
    character.length = static_cast<std::uint8_t>(consumed);
    character.utf8_length = static_cast<std::uint8_t>(sizeof character.utf8 - out_left);
    return consumed;
  }

  std::unique_ptr<Row> LearnRow(unsigned char lead) {
    auto row = std::make_unique<Row>();
    for (int second = 0; second <= 0xFF; ++second) {
      const char input[2] = {static_cast<char>(lead), static_cast<char>(second)};
      Character character;
      // Only the pair as a whole counts: a lead byte whose second byte is not valid after it
      // begins no character (the second byte then gets its own turn).
      if (Decode(std::string_view(input, 2), character) == 2) (*row)[second] = character;
    }
    return row;
  }

  iconv_t descriptor_;
  std::array<Kind, 256> kinds_{};
  std::array<Character, 256> singles_{};
  std::array<std::unique_ptr<Row>, 256> rows_{};
};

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
  Cp932Decoder* decoder = nullptr;
  const char* in = input.data();
  const char* const end = in + input.size();
  while (in < end) {
    // Runs of ASCII, which is most of a dictionary's bytes, are copied as they are.
    const std::size_t run = AsciiRun(in, static_cast<std::size_t>(end - in));
    std::memcpy(out, in, run);
    out += run;
    in += run;
    if (in == end) break;
    if (!decoder) decoder = &Cp932Decoder::ForThisThread();
    const Cp932Decoder::Character& character =
        decoder->At(std::string_view(in, static_cast<std::size_t>(end - in)));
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

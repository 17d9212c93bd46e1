// Fuzzes libzentu's routines on single strings and pairs of strings: case mapping and
// character classes, Boyer-Moore and plain search, reversal, comparison, and the EUC and JIS
// converters.
//
// The input is up to three NUL-separated texts (a text, a pattern, a second pattern); the
// positions and counts come from its last bytes. The Boyer-Moore table is process-wide: it is
// prepared once and then serves several searches, of its own pattern and of others.
//
// Each routine is checked against what its header promises where that is simple to state: the
// case routines change ASCII letters only, the class routines stay in their ranges, Boyer-Moore
// search finds what strstr finds, plain search finds the first match at a character boundary,
// the comparisons agree with byte-wise comparison, and the converters neither lengthen their
// text nor touch the bytes after its NUL.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zentu/zentu.h"

namespace {

std::unique_ptr<char[]> Copy(const std::string& text, std::size_t extra = 0) {
  auto copy = std::make_unique<char[]>(text.size() + 1 + extra);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  for (std::size_t i = 0; i < extra; ++i) copy[text.size() + 1 + i] = 'Z';
  return copy;
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int Sign(int value) { return (value > 0) - (value < 0); }

void CaseAndClass(FuzzedDataProvider& numbers, const std::string& text) {
  auto upper = Copy(text);
  auto lower = Copy(text);
  if (_mbstrupr(upper.get()) != upper.get() || _mbstrlwr(lower.get()) != lower.get()) {
    fuzz_support::Fail("a case routine returns another pointer");
  }
  const std::size_t length = std::strlen(text.c_str());
  if (std::strlen(upper.get()) != length || std::strlen(lower.get()) != length) {
    fuzz_support::Fail("a case routine changed the length");
  }
  for (std::size_t i = 0; i < length; ++i) {
    const char original = text[i];
    if (upper[i] != original &&
        !(original >= 'a' && original <= 'z' && upper[i] == original - 32)) {
      fuzz_support::Fail("_mbstrupr changed a byte that is no small letter");
    }
    if (lower[i] != original &&
        !(original >= 'A' && original <= 'Z' && lower[i] == original + 32)) {
      fuzz_support::Fail("_mbstrlwr changed a byte that is no capital");
    }
  }
  _mbstrlwr(upper.get());
  if (std::strcmp(upper.get(), lower.get()) != 0) fuzz_support::Fail("lwr(upr(x)) != lwr(x)");
  if (_mbstrconv(lower.get()) != lower.get()) fuzz_support::Fail("_mbstrconv");

  const int signed_length = static_cast<int>(length);
  const int positions[] = {-1,
                           0,
                           signed_length - 1,
                           signed_length,
                           signed_length + 1,
                           numbers.ConsumeIntegralInRange<int>(-2, signed_length + 2),
                           numbers.ConsumeIntegral<int>(),
                           INT_MIN,
                           INT_MAX};
  for (int position : positions) {
    const int first = _is_nth_kanji(position, text.c_str());
    if (first != 0 && first != 1) fuzz_support::Fail("_is_nth_kanji out of range");
    if ((position < 0 || position >= signed_length) && first != 1) {
      fuzz_support::Fail("_is_nth_kanji outside the text");
    }
    const int second = _is_nth_kanji2(position, text.c_str());
    if (second != 0 && second != 1) fuzz_support::Fail("_is_nth_kanji2 out of range");
    if (first == 0 && second == 0) fuzz_support::Fail("a first and second byte at once");
    const int type = _qvx_nthctype(position, text.c_str());
    if (type < 0 || type > 11 || type == 8) fuzz_support::Fail("_qvx_nthctype out of range");
  }
}

// The length of `text` read by characters, where a lead byte followed by NUL ends the text.
std::size_t CharacterLength(const char* text) {
  std::size_t i = 0;
  while (text[i] != '\0') {
    if (IsLeadByte(static_cast<unsigned char>(text[i]))) {
      if (text[i + 1] == '\0') break;
      ++i;
    }
    ++i;
  }
  return i;
}

// The first occurrence of `needle` in `text` that starts at a character boundary, both read by
// characters.
const char* FirstAtBoundary(const char* text, const char* needle) {
  const std::size_t text_length = CharacterLength(text);
  const std::size_t needle_length = CharacterLength(needle);
  if (needle_length == 0) return text;
  for (std::size_t i = 0; i + needle_length <= text_length;) {
    if (std::memcmp(text + i, needle, needle_length) == 0) return text + i;
    i += IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return nullptr;
}

void Search(const std::string& text, const std::string& pattern, const std::string& other) {
  auto block = Copy(text);
  const char* copy = block.get();
  _bminitialize(pattern.c_str());
  // Searches with the prepared pattern, in the text and in the other pattern.
  for (const char* haystack : {copy, other.c_str()}) {
    if (_bmstrstr(haystack, pattern.c_str()) != std::strstr(haystack, pattern.c_str())) {
      fuzz_support::Fail("_bmstrstr differs from strstr");
    }
  }
  // A pattern the table was not prepared for: a shorter one is never found; any other must not
  // break the search.
  const char* result = _bmstrstr(copy, other.c_str());
  if (std::strlen(other.c_str()) < std::strlen(pattern.c_str()) && result != nullptr) {
    fuzz_support::Fail("_bmstrstr found a pattern shorter than the prepared one");
  }
  if (result != nullptr && (result < copy || result > copy + std::strlen(copy))) {
    fuzz_support::Fail("_bmstrstr left its text");
  }

  if (_mbstrstr(copy, pattern.c_str()) != FirstAtBoundary(copy, pattern.c_str())) {
    fuzz_support::Fail("_mbstrstr differs from a search at character boundaries");
  }

  auto reversed = Copy(text);
  if (_mbstrrev(reversed.get()) != reversed.get()) fuzz_support::Fail("_mbstrrev pointer");
  std::string sorted_before(copy);
  std::string sorted_after(reversed.get());
  if (sorted_before.size() != sorted_after.size()) fuzz_support::Fail("_mbstrrev length");
  std::sort(sorted_before.begin(), sorted_before.end());
  std::sort(sorted_after.begin(), sorted_after.end());
  if (sorted_before != sorted_after) fuzz_support::Fail("_mbstrrev changed bytes");
}

int FoldedDifference(const char* a, const char* b, long long count) {
  for (long long i = 0; count < 0 || i < count; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return x - y;
    if (x == 0) return 0;
  }
  return 0;
}

void Compare(FuzzedDataProvider& numbers, const std::string& a, const std::string& b) {
  const char* x = a.c_str();
  const char* y = b.c_str();
  if (_mbstrcmp(x, y) != Sign(std::strcmp(x, y))) fuzz_support::Fail("_mbstrcmp");
  if (_mbstricmp(x, y) != FoldedDifference(x, y, -1)) fuzz_support::Fail("_mbstricmp");
  const int counts[] = {-1, 0, 1, numbers.ConsumeIntegralInRange<int>(-2, 300), INT_MAX, INT_MIN};
  for (int count : counts) {
    const int plain = _mbstrncmp(x, y, count);
    const int reference =
        count < 0 ? std::strcmp(x, y) : std::strncmp(x, y, static_cast<std::size_t>(count));
    if ((plain == 0) != (reference == 0)) fuzz_support::Fail("_mbstrncmp");
    if (_mbstrnicmp(x, y, count) != FoldedDifference(x, y, count)) {
      fuzz_support::Fail("_mbstrnicmp");
    }
  }
}

void Convert(const std::string& text) {
  constexpr std::size_t kGuard = 4;
  const std::size_t length = std::strlen(text.c_str());
  for (char* (*convert)(char*) : {&_euc2sjis, &_jis2sjis}) {
    auto block = Copy(text, kGuard);
    if (convert(block.get()) != block.get()) fuzz_support::Fail("a converter's pointer");
    if (std::strlen(block.get()) > length) fuzz_support::Fail("a converter lengthened its text");
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (block[text.size() + 1 + i] != 'Z') fuzz_support::Fail("a converter wrote past the NUL");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t number_bytes = std::min<std::size_t>(size / 4, 16);
  const std::vector<std::string> texts = fuzz_support::SplitAtNul(data, size - number_bytes, 3);
  FuzzedDataProvider numbers(data + size - number_bytes, number_bytes);

  CaseAndClass(numbers, texts[0]);
  Search(texts[0], texts[1], texts[2]);
  Compare(numbers, texts[0], texts[1]);
  Convert(texts[0]);
  return 0;
}

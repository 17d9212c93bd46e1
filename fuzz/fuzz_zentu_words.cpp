// Fuzzes libzentu's routines that cut text and look around in it: word scanning (_strword),
// tokens (_mbstrtok), _gettoken, the sentence end (_getSF), the boundary test (_wordcheck),
// the neighbourhood search (_Rekkc) and the space removers (_mbdelspace1, _mbdelspace3).
//
// The input is up to three NUL-separated texts (a text, a second text, delimiters); the numeric
// arguments come from its last bytes. _strword and _mbstrtok keep their positions between
// calls, so the scans are interleaved with each other, with an empty text given to _strword in
// the middle of a scan (which must leave it alone), and with _gettoken (which ends it).
//
// Every text lies in a heap block of exactly its size, so a read or write past it is caught.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zentu/zentu.h"

namespace {

// A writable copy of `text` with its NUL, in a block of exactly that size.
std::unique_ptr<char[]> Copy(const std::string& text) {
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

bool Within(const char* pointer, const char* text, std::size_t length) {
  return pointer >= text && pointer <= text + length;
}

// An int from the provider: mostly small, sometimes anything at all.
int Number(FuzzedDataProvider& provider, int low, int high) {
  if (provider.ConsumeIntegralInRange<int>(0, 7) == 0) return provider.ConsumeIntegral<int>();
  return provider.ConsumeIntegralInRange<int>(low, high);
}

int OneOf(FuzzedDataProvider& provider, std::initializer_list<int> choices) {
  const int index = provider.ConsumeIntegralInRange<int>(0, static_cast<int>(choices.size()) - 1);
  return *(choices.begin() + index);
}

// Ends the scans of _strword and _mbstrtok that an earlier run may have left in progress: a
// text that holds no word or token, or only delimiters, leaves the position of the earlier
// text in place, and that text is gone.
void EndKeptPositions() {
  static char last_word[] = "x";
  static char last_token[] = "x";
  (void)_strword(last_word);
  (void)_mbstrtok(last_token, "");
}

void ScanWordsAndTokens(const std::string& text, const std::string& other,
                        const std::string& delimiters) {
  EndKeptPositions();
  auto words = Copy(text);
  auto tokens = Copy(other);
  const std::size_t text_length = std::strlen(words.get());
  const std::size_t other_length = std::strlen(tokens.get());

  char* word = _strword(words.get());
  char* token = _mbstrtok(tokens.get(), delimiters.c_str());
  const char* last_word = nullptr;
  char empty[1] = {'\0'};
  for (std::size_t step = 0; word != nullptr || token != nullptr; ++step) {
    if (step > 2 * (text_length + other_length) + 8) fuzz_support::Fail("a scan does not end");
    if (word != nullptr) {
      if (!Within(word, words.get(), text_length)) fuzz_support::Fail("_strword left its text");
      if (last_word != nullptr && word <= last_word) fuzz_support::Fail("_strword went back");
      last_word = word;
      if (*word == '\0' && _strword(nullptr) != nullptr) {
        fuzz_support::Fail("_strword goes on after the empty word");
      }
      if (step == 1 && _strword(empty) != nullptr) fuzz_support::Fail("_strword of \"\"");
      word = *word == '\0' ? nullptr : _strword(nullptr);
    }
    if (token != nullptr) {
      if (!Within(token, tokens.get(), other_length)) fuzz_support::Fail("_mbstrtok left its text");
      token = _mbstrtok(nullptr, delimiters.c_str());
    }
  }
  // Both scans are over and stay over.
  if (_strword(nullptr) != nullptr || _mbstrtok(nullptr, delimiters.c_str()) != nullptr) {
    fuzz_support::Fail("a scan starts again by itself");
  }
}

void Neighbourhood(FuzzedDataProvider& provider, const std::string& text, const std::string& key) {
  auto block = Copy(text);
  const char* copy = block.get();
  const std::size_t length = std::strlen(copy);

  // _gettoken ends a scan of _strword in progress.
  auto scanned = Copy("one two three");
  (void)_strword(scanned.get());
  auto out = std::make_unique<char[]>(ZENTU_GETTOKEN_TEXT_MAX + 1);
  const int count = Number(provider, -6, 6);
  const int sentence = provider.ConsumeIntegralInRange<int>(0, 1);
  const int wordpos = Number(provider, -2, static_cast<int>(length) + 2);
  const int offset = Number(provider, -4, 4);
  if (_gettoken(count, sentence, wordpos, offset, copy, out.get()) != 0) {
    fuzz_support::Fail("_gettoken returns other than 0");
  }
  if (std::strlen(out.get()) > ZENTU_GETTOKEN_TEXT_MAX) fuzz_support::Fail("_gettoken too long");
  if (_strword(nullptr) != nullptr) fuzz_support::Fail("a scan survives _gettoken");

  const char* end = _getSF(Number(provider, -1, 2), copy);
  if (!Within(end, copy, length)) fuzz_support::Fail("_getSF left its text");

  const int check_mode = OneOf(provider, {0, 1, 2, 3, 11, 13, 21, 23, 31, 33, 4, -1});
  const int result =
      _wordcheck(check_mode, copy, Number(provider, -2, static_cast<int>(length) + 2),
                 Number(provider, -2, 8));
  if (result != 0 && result != 1) fuzz_support::Fail("_wordcheck gives other than 0 or 1");

  const int range = OneOf(provider, {1, 0, 11, -9, 2, -1, 12, -10, 5});
  const int fold = provider.ConsumeIntegralInRange<int>(0, 1);
  const int rekkc_check = OneOf(provider, {0, 1, 2, 3, 11, 13, 21, 23, 31, 33, 7});
  const int rekkc = _Rekkc(range, fold, rekkc_check, Number(provider, -2, static_cast<int>(length)),
                           Number(provider, -1, 8), copy, key.c_str());
  if (rekkc != 0 && rekkc != 1) fuzz_support::Fail("_Rekkc gives other than 0 or 1");
}

void DeleteSpaces(const std::string& text) {
  auto in_place = Copy(text);
  auto out = std::make_unique<char[]>(text.size() + 1);
  const std::size_t length = std::strlen(in_place.get());
  if (_mbdelspace1(out.get(), in_place.get()) != out.get()) fuzz_support::Fail("_mbdelspace1");
  if (std::strlen(out.get()) > length) fuzz_support::Fail("_mbdelspace1 made text longer");
  const std::string first(out.get());
  _mbdelspace1(in_place.get(), in_place.get());
  if (first != in_place.get()) fuzz_support::Fail("_mbdelspace1 in place differs");

  in_place = Copy(text);
  if (_mbdelspace3(out.get(), in_place.get()) != out.get()) fuzz_support::Fail("_mbdelspace3");
  if (std::strlen(out.get()) > length) fuzz_support::Fail("_mbdelspace3 made text longer");
  const std::string third(out.get());
  _mbdelspace3(in_place.get(), in_place.get());
  if (third != in_place.get()) fuzz_support::Fail("_mbdelspace3 in place differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The numbers are taken from the last bytes of the input, the texts from the rest.
  const std::size_t number_bytes = std::min<std::size_t>(size / 4, 24);
  const std::vector<std::string> texts = fuzz_support::SplitAtNul(data, size - number_bytes, 3);
  FuzzedDataProvider numbers(data + size - number_bytes, number_bytes);

  ScanWordsAndTokens(texts[0], texts[1], texts[2]);
  Neighbourhood(numbers, texts[0], texts[1]);
  DeleteSpaces(texts[0]);
  return 0;
}

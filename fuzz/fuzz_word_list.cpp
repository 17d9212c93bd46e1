// Fuzzes the reading of a word list file and the matching of search patterns against its words.
// The input is a pattern, a NUL, then the whole word list file.
//
// Besides crashes it checks that the quick way a pattern search reads the list (only the
// pattern's letter bucket, only the words that hold the pattern's longest run of characters)
// keeps exactly the words that reading every word and matching each one keeps. As the quick way
// relies on the list being in bucket order, the plain reading stops, as it does, at the first
// word of a later bucket.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "query/word_pattern.h"
#include "store/letter_bucket.h"
#include "store/word_list_reader.h"

namespace {

// The matching words of the list read word by word, or nothing when the list is damaged.
std::optional<std::vector<std::string>> PlainMatches(const std::string& path,
                                                     const query::WordPattern& pattern) {
  platform::File file = platform::File::OpenForReading(path);
  std::vector<std::string> matches;
  try {
    store::WordListReader list(file);
    std::string_view word;
    while (list.Next(word)) {
      if (const std::optional<int> bucket = pattern.bucket()) {
        const int word_bucket = store::LetterBucketOfWord(word);
        if (word_bucket < *bucket) continue;
        if (word_bucket > *bucket) break;
      }
      if (pattern.Matches(word)) matches.emplace_back(word);
    }
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
  return matches;
}

// The same, the quick way; nothing when the list is damaged where the quick way reads.
std::optional<std::vector<std::string>> QuickMatches(const std::string& path,
                                                     const query::WordPattern& pattern) {
  platform::File file = platform::File::OpenForReading(path);
  std::vector<std::string> matches;
  try {
    store::WordListReader list(file);
    if (const std::optional<int> bucket = pattern.bucket()) list.OnlyBucket(*bucket);
    if (!pattern.required_bytes().empty()) list.SkipWordsWithout(pattern.required_bytes());
    std::string_view word;
    while (list.Next(word)) {
      if (pattern.Matches(word)) matches.emplace_back(word);
    }
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
  return matches;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return 0;
  const query::WordPattern pattern(input.substr(0, nul));
  const std::string path = (fuzz_support::ScratchDirectory() / "wordlist.qvx").string();
  fuzz_support::WriteFile(path, data + nul + 1, size - nul - 1);

  const std::optional<std::vector<std::string>> plain = PlainMatches(path, pattern);
  const std::optional<std::vector<std::string>> quick = QuickMatches(path, pattern);
  // A damaged list may be found so by one reading and not by the other, which reads less of it;
  // a list both read to its end must give the same words.
  if (plain && quick && *plain != *quick) fuzz_support::Fail("the quick reading kept other words");
  if (plain && !quick) fuzz_support::Fail("the quick reading failed on a list read whole");
  return 0;
}

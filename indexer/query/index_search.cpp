#include "query/index_search.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <unordered_map>
#include <utility>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/message_pump.h"
#include "store/index_file_reader.h"
#include "store/index_lookup.h"
#include "store/letter_bucket.h"
#include "store/word_list.h"

namespace query {
namespace {

// How many words of the word list are matched between two message-pump steps.
constexpr std::uint64_t kWordsPerPump = 1 << 16;

// The occurrences of the record `reader` stands at, up to its terminator or a negative offset,
// of the kinds `types` keeps.
void ReadOccurrences(store::IndexFileReader& reader, const EntryTypeFilter& types,
                     std::vector<store::Occurrence>& occurrences) {
  store::Occurrence occurrence;
  while (reader.NextOccurrence(occurrence)) {
    if (occurrence.offset < 0) break;
    if (types.Keeps(occurrence.entry_type)) occurrences.push_back(occurrence);
  }
}

}  // namespace

IndexSearch::IndexSearch(std::string index_directory, EntryTypeFilter types, std::size_t max_words)
    : directory_(std::move(index_directory)),
      types_(types),
      max_words_(max_words == 0 ? std::numeric_limits<std::size_t>::max() : max_words) {}

template <typename Take, typename Restart>
void IndexSearch::ForEachCandidate(const WordPattern& pattern, Take&& take, Restart&& restart) {
  if (!word_list_checked_) {
    word_list_checked_ = true;
    switch (store::CheckWordList(directory_)) {
      case store::WordListState::kCurrent:
        break;
      case store::WordListState::kMissing:
        word_list_problem_ = WordListProblem::kMissing;
        break;
      case store::WordListState::kOlderThanIndex:
        word_list_problem_ = WordListProblem::kOlderThanIndex;
        break;
    }
  }
  const std::optional<int> bucket = pattern.bucket();
  if (!word_list_problem_) {
    const std::string path = directory_ + std::string(store::kWordListFileName);
    if (std::optional<platform::File> file = platform::File::TryOpenForReading(path)) {
      try {
        store::WordListReader list(*file);
        // The list is in bucket order: only the pattern's bucket is read, when it has one; and
        // only the words that hold the pattern's longest run of characters are matched.
        if (bucket) list.OnlyBucket(*bucket);
        if (!pattern.required_bytes().empty()) list.SkipWordsWithout(pattern.required_bytes());
        std::string_view word;
        std::uint64_t read = 0;
        while (list.Next(word)) {
          if (++read % kWordsPerPump == 0) platform::PumpMessages();
          if (pattern.Matches(word)) take(word);
        }
        return;
      } catch (const platform::EndOfFileError&) {
        // What the damaged list gave is taken back: the words are read from the index instead.
        word_list_problem_ = WordListProblem::kDamaged;
        restart();
      }
    } else {
      word_list_problem_ = WordListProblem::kMissing;
    }
  }
  // The words as the word list would hold them: letter index files in bucket order, each in
  // file order; a file that is missing, cannot be opened or is of another version gives none.
  for (int each = 0; each < store::kLetterBucketCount; ++each) {
    if (bucket && each != *bucket) continue;
    std::optional<platform::File> file =
        platform::File::TryOpenForReading(directory_ + store::LetterIndexFileName(each));
    if (!file) continue;
    store::IndexFileReader reader(*file);
    if (!reader.ReadVersion()) continue;
    while (reader.NextRecord()) {
      if (pattern.Matches(reader.word())) take(reader.word());
    }
  }
}

IndexSearch::Found IndexSearch::MatchWords(const WordPattern& pattern) {
  Found found;
  if (!pattern.has_wildcards()) {
    found.words.push_back({pattern.text(), {}});
    return found;
  }
  std::size_t matched = 0;
  ForEachCandidate(
      pattern,
      [&](std::string_view word) {
        if (++matched <= max_words_) found.words.push_back({std::string(word), {}});
      },
      [&] {
        matched = 0;
        found.words.clear();
      });
  if (matched > max_words_) {
    found.words.clear();
    found.too_many_words = matched;
  }
  return found;
}

IndexSearch::Found IndexSearch::Find(const WordPattern& pattern) {
  Found found = MatchWords(pattern);
  if (found.too_many_words != 0) return found;
  LookUp(found.words, !pattern.has_wildcards(), found);
  return found;
}

void IndexSearch::LookUp(std::vector<MatchedWord>& words, bool keep_empty, Found& found) {
  for (std::size_t first = 0; first < words.size();) {
    const int bucket = store::LetterBucketOfWord(words[first].word);
    std::size_t end = first + 1;
    while (end < words.size() && store::LetterBucketOfWord(words[end].word) == bucket) ++end;
    const std::string path = directory_ + store::LetterIndexFileName(bucket);
    std::optional<platform::File> file = platform::File::TryOpenForReading(path);
    if (!file) {
      // A bucket without words has no file; any other reason is an error.
      if (errno != ENOENT) throw platform::FileError(path, "open", errno);
      first = end;
      continue;
    }
    std::optional<store::IndexFileReader> reader(std::in_place, *file);
    if (!reader->ReadVersion()) {
      found.unsupported_index_file = path;
      words.clear();
      return;
    }
    bool from_start = true;
    for (std::size_t each = first; each < end; ++each) {
      bool found_word = store::FindWord(words[each].word, *reader);
      if (!found_word && !from_start) {
        reader.reset();
        file->SeekTo(0);
        reader.emplace(*file);
        reader->ReadVersion();
        found_word = store::FindWord(words[each].word, *reader);
      }
      from_start = false;
      if (found_word) ReadOccurrences(*reader, types_, words[each].occurrences);
    }
    first = end;
  }
  if (!keep_empty) {
    std::erase_if(words, [](const MatchedWord& word) { return word.occurrences.empty(); });
  }
}

std::vector<SearchHit> HitsOfOneKeyword(std::span<const MatchedWord> words) {
  std::vector<SearchHit> hits;
  for (std::size_t word = 0; word < words.size(); ++word) {
    for (const store::Occurrence& occurrence : words[word].occurrences) {
      hits.push_back({occurrence, {static_cast<std::uint32_t>(word)}});
    }
  }
  return hits;
}

std::vector<SearchHit> HitsOfAllKeywords(std::span<const std::vector<MatchedWord>> keywords) {
  if (keywords.empty()) return {};
  auto place = [](const store::Occurrence& occurrence) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(occurrence.file_id)) << 32 |
           static_cast<std::uint32_t>(occurrence.offset);
  };
  // For each keyword, the first of its words at each place.
  std::vector<std::unordered_map<std::uint64_t, std::uint32_t>> words_at(keywords.size());
  for (std::size_t keyword = 1; keyword < keywords.size(); ++keyword) {
    for (std::size_t word = 0; word < keywords[keyword].size(); ++word) {
      for (const store::Occurrence& occurrence : keywords[keyword][word].occurrences) {
        words_at[keyword].try_emplace(place(occurrence), static_cast<std::uint32_t>(word));
      }
    }
  }
  std::vector<SearchHit> hits;
  for (std::size_t word = 0; word < keywords[0].size(); ++word) {
    for (const store::Occurrence& occurrence : keywords[0][word].occurrences) {
      if (!words_at[0].try_emplace(place(occurrence), 0).second) continue;  // listed already
      SearchHit hit{occurrence, {static_cast<std::uint32_t>(word)}};
      bool everywhere = true;
      for (std::size_t keyword = 1; keyword < keywords.size() && everywhere; ++keyword) {
        const auto at = words_at[keyword].find(place(occurrence));
        everywhere = at != words_at[keyword].end();
        if (everywhere) hit.words.push_back(at->second);
      }
      if (everywhere) hits.push_back(std::move(hit));
    }
  }
  std::sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
    return std::pair(a.occurrence.file_id, a.occurrence.offset) <
           std::pair(b.occurrence.file_id, b.occurrence.offset);
  });
  return hits;
}

}  // namespace query

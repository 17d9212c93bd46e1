#ifndef INDEXER_QUERY_INDEX_SEARCH_H_
#define INDEXER_QUERY_INDEX_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "query/entry_type_filter.h"
#include "query/word_pattern.h"
#include "store/index_format.h"
#include "store/word_list_reader.h"

namespace query {

// The most words one keyword may match unless the searcher says otherwise.
inline constexpr std::size_t kDefaultMaxWords = 1000;

// One index word that a keyword matched, with its occurrences of the kinds kept, in index order.
struct MatchedWord {
  std::string word;
  std::vector<store::Occurrence> occurrences;
};

// The search of an index directory (a plain prefix, as the profile keeps it) for keywords that
// may be patterns (word_pattern.h). It reads, and never writes; the caller holds the locks that
// keep writers out meanwhile.
//
// A keyword without wildcards is looked up as the test search looks up one: in the letter index
// file of its bucket, by store::FindWord. A pattern is matched against the words of the word
// list ("wordlist.qvx", in list order); when every word it can match lies in one bucket, only
// that bucket's part of the list is read. Each matching word is then looked up in its letter
// index file, by FindWord too: the words of one file are found in one pass, since the list
// holds them in the file's own order (a word the pass misses is looked for again from the
// start, so a list that disagrees with its index still finds what the index holds).
//
// A word list that is missing, older than a letter index file, or damaged (it ends inside an
// entry) is not read: the words are then read from the letter index files themselves, in the
// same order, and word_list_problem() says why.
//
// Occurrences are read up to their record's terminator or a negative offset, as the test
// search reads them, and only those whose entry type the filter keeps are taken.
class IndexSearch {
 public:
  enum class WordListProblem {
    kMissing,
    kOlderThanIndex,
    kDamaged,
  };

  // What Find found. `too_many_words` is the number of words the pattern matched when that is
  // more than the limit, and then nothing was looked up; `unsupported_index_file` the path of a
  // letter index file of another version that a lookup met, and then the search ended there.
  struct Found {
    std::vector<MatchedWord> words;
    std::size_t too_many_words = 0;
    std::optional<std::string> unsupported_index_file;
  };

  IndexSearch(std::string index_directory, EntryTypeFilter types,
              std::size_t max_words = kDefaultMaxWords);

  // The index words `pattern` matches, in word-list order (a keyword without wildcards: itself,
  // when its letter index file holds it), with their occurrences. A word of a pattern whose
  // occurrences are all of kinds not kept is left out; a keyword without wildcards is kept
  // with no occurrence. File errors throw platform::FileError (a letter index file that exists
  // and cannot be opened, a read error) or platform::EndOfFileError (one that ends inside a
  // record).
  Found Find(const WordPattern& pattern);

  // Only the words a pattern matches, in word-list order, without looking them up; all of them
  // are counted, and listed up to the limit (`too_many_words` says how many there were when
  // they were more).
  Found MatchWords(const WordPattern& pattern);

  // Why the word list was not read, when it was not.
  std::optional<WordListProblem> word_list_problem() const { return word_list_problem_; }

 private:
  // Calls `take` for each word of the index that `pattern` matches, in list order; `restart`
  // when the words taken so far are to be forgotten, as they are taken again from the start.
  template <typename Take, typename Restart>
  void ForEachCandidate(const WordPattern& pattern, Take&& take, Restart&& restart);
  void LookUp(std::vector<MatchedWord>& words, bool keep_empty, Found& found);

  std::string directory_;
  EntryTypeFilter types_;
  std::size_t max_words_;
  std::optional<WordListProblem> word_list_problem_;
  bool word_list_checked_ = false;
};

// One result line of a search: the place (an occurrence) and, for each keyword, the index of
// the word it matched there (into that keyword's Found::words).
struct SearchHit {
  store::Occurrence occurrence;
  std::vector<std::uint32_t> words;
};

// The result lines of one keyword: every occurrence of every word, words in order, occurrences
// in index order.
std::vector<SearchHit> HitsOfOneKeyword(std::span<const MatchedWord> words);

// The result lines of several keywords: the places (file ID and offset) where every keyword has
// an occurrence, each once, in order of file ID and then offset. For each keyword the hit names
// the first of its words (in word-list order) that occurs there; its occurrence is that of the
// first keyword's word.
std::vector<SearchHit> HitsOfAllKeywords(std::span<const std::vector<MatchedWord>> keywords);

}  // namespace query

#endif  // INDEXER_QUERY_INDEX_SEARCH_H_

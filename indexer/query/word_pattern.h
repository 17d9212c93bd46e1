#ifndef INDEXER_QUERY_WORD_PATTERN_H_
#define INDEXER_QUERY_WORD_PATTERN_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace query {

// A keyword of the search, matched against index words: '*' stands for any run of characters
// (none included), '?' for exactly one character, every other character for itself. Characters
// are Shift-JIS characters, so a double-byte character is one character for '?', and a pattern
// character never matches half of a double-byte character.
//
// Letter case is ignored as the test search ignores it: the keyword is folded with _mbstrlwr
// (ASCII capitals become small letters; double-byte characters are left as they are), as the
// scanners fold index words, and then compared byte for byte. A keyword without '*' and '?'
// matches one word: itself, folded.
class WordPattern {
 public:
  explicit WordPattern(std::string_view keyword);
  // Its parts are views of its own text.
  WordPattern(const WordPattern&) = delete;
  WordPattern& operator=(const WordPattern&) = delete;

  // The folded keyword.
  const std::string& text() const { return text_; }
  bool has_wildcards() const { return has_wildcards_; }

  bool Matches(std::string_view word) const;

  // The longest run of characters without a wildcard: bytes that every matching word holds
  // (empty for a pattern of wildcards only).
  std::string_view required_bytes() const { return required_; }

  // The letter bucket (store/letter_bucket.h) that holds every word the pattern can match,
  // when its first character is not a wildcard; nothing when words of any bucket may match.
  std::optional<int> bucket() const { return bucket_; }

 private:
  struct Piece {
    enum class Kind { kCharacter, kAnyOne, kAnyRun };
    Kind kind;
    std::size_t at;      // kCharacter: where its bytes are in text_
    std::size_t length;  // kCharacter: 1 or 2
  };
  // A run of pieces between two '*' (or an end of the pattern): characters and '?'.
  struct Segment {
    std::size_t first_piece;
    std::size_t end_piece;
    std::string_view bytes;  // its bytes, when it holds no '?'
    bool any_one;            // whether it holds a '?'
  };

  // Where the segment ends when it matches `word` from the character boundary `at`; npos when
  // it does not.
  std::size_t MatchEnd(const Segment& segment, std::string_view word, std::size_t at) const;
  // The first character boundary at or after `at` where the segment matches; npos when none.
  // `at` is a character boundary.
  std::size_t FindSegment(const Segment& segment, std::string_view word, std::size_t at) const;
  bool MatchesSegments(std::string_view word) const;

  std::string text_;
  bool has_wildcards_ = false;
  std::vector<Piece> pieces_;
  std::vector<Segment> segments_;
  bool anchored_start_ = true;  // the pattern does not begin with '*'
  bool anchored_end_ = true;    // the pattern does not end with '*'
  bool has_any_run_ = false;
  // Quick refusals before the character walk: the bytes before the first wildcard, the bytes
  // after the last '*' when no '?' follows it, and the least number of bytes a match has.
  std::string_view head_;
  std::string_view tail_;
  std::string_view required_;
  std::size_t shortest_ = 0;
  std::optional<int> bucket_;
};

}  // namespace query

#endif  // INDEXER_QUERY_WORD_PATTERN_H_

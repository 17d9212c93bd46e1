#include "query/word_pattern.h"

#include <cstring>

#include "platform/shift_jis.h"
#include "store/letter_bucket.h"
#include "zentu/zentu.h"

namespace query {

WordPattern::WordPattern(std::string_view keyword) : text_(keyword) {
  text_.resize(std::strlen(text_.c_str()));  // the keyword is a C string, as to the lookup
  _mbstrlwr(text_.data());

  std::size_t first_wildcard = std::string::npos;
  std::size_t after_last_run = std::string::npos;
  bool any_one_after_last_run = false;
  for (std::size_t at = 0; at < text_.size();) {
    const std::size_t length = platform::CharacterLengthAt(text_, at);
    Piece piece{Piece::Kind::kCharacter, at, length};
    if (length == 1 && (text_[at] == '*' || text_[at] == '?')) {
      if (first_wildcard == std::string::npos) first_wildcard = at;
      if (text_[at] == '*') {
        piece.kind = Piece::Kind::kAnyRun;
        after_last_run = at + 1;
        any_one_after_last_run = false;
      } else {
        piece.kind = Piece::Kind::kAnyOne;
        any_one_after_last_run = true;
        ++shortest_;
      }
    } else {
      shortest_ += length;
    }
    // Runs of '*' are one '*'.
    if (piece.kind != Piece::Kind::kAnyRun || pieces_.empty() ||
        pieces_.back().kind != Piece::Kind::kAnyRun) {
      pieces_.push_back(piece);
    }
    at += length;
  }
  has_wildcards_ = first_wildcard != std::string::npos;
  const std::string_view text = text_;
  head_ = text.substr(0, first_wildcard);
  if (after_last_run != std::string::npos && !any_one_after_last_run) {
    tail_ = text.substr(after_last_run);
  }
  if (first_wildcard != 0) bucket_ = store::LetterBucketOfWord(text_);
}

bool WordPattern::Matches(std::string_view word) const {
  if (!has_wildcards_) return word == text_;
  if (word.size() < shortest_) return false;
  if (word.compare(0, head_.size(), head_) != 0) return false;
  if (!tail_.empty() && (word.size() < tail_.size() ||
                         word.compare(word.size() - tail_.size(), tail_.size(), tail_) != 0)) {
    return false;
  }
  return MatchesPieces(word);
}

bool WordPattern::MatchesPieces(std::string_view word) const {
  // The usual walk that remembers the last '*' and, on a mismatch, lets it take one more
  // character of the word; it moves over the word a character at a time.
  const std::size_t count = pieces_.size();
  std::size_t piece = 0;
  std::size_t at = 0;
  std::size_t run_piece = std::string::npos;
  std::size_t run_end = 0;
  while (at < word.size()) {
    const std::size_t length = platform::CharacterLengthAt(word, at);
    if (piece < count) {
      const Piece& p = pieces_[piece];
      if (p.kind == Piece::Kind::kAnyRun) {
        run_piece = piece++;
        run_end = at;
        continue;
      }
      if (p.kind == Piece::Kind::kAnyOne ||
          (p.length == length && std::memcmp(word.data() + at, text_.data() + p.at, length) == 0)) {
        ++piece;
        at += length;
        continue;
      }
    }
    if (run_piece == std::string::npos) return false;
    piece = run_piece + 1;
    run_end += platform::CharacterLengthAt(word, run_end);
    at = run_end;
  }
  while (piece < count && pieces_[piece].kind == Piece::Kind::kAnyRun) ++piece;
  return piece == count;
}

}  // namespace query

/*
 * Turns a search keyword into pieces (characters, '?', and runs of '*' collapsed to one) and into
 * segments between the '*', then tests index words against them. The constructor folds the keyword
 * and records each Shift-JIS character's byte offset. It also derives quick refusals (head, tail,
 * shortest length, required bytes, bucket) as views into text_. Matches tries those refusals
 * first. MatchesSegments then pins the first and last segments where no '*' stands there and
 * places each middle segment at its earliest character boundary, through FindSegment and MatchEnd.
 */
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
    // The length is checked first, so a byte inside a double-byte character is never taken as a
    // wildcard.
    if (length == 1 && (text_[at] == '*' || text_[at] == '?')) {
      if (first_wildcard == std::string::npos) first_wildcard = at;
      if (text_[at] == '*') {
        piece.kind = Piece::Kind::kAnyRun;
        // Each '*' restarts the tail, since only the bytes after the last '*', with no '?' among
        // them, are a fixed suffix.
        after_last_run = at + 1;
        any_one_after_last_run = false;
      } else {
        piece.kind = Piece::Kind::kAnyOne;
        any_one_after_last_run = true;
        // A '?' adds one byte to the least length, the fewest a character takes: "a?ple" needs 5
        // bytes.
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
  // substr with npos takes the whole text, so a pattern without wildcards has head_ equal to
  // text_.
  head_ = text.substr(0, first_wildcard);
  if (after_last_run != std::string::npos && !any_one_after_last_run) {
    tail_ = text.substr(after_last_run);
  }
  // A leading wildcard leaves bucket_ empty, so words of every bucket may match; "Apple*" is
  // folded to "apple*" and gets the bucket of 'a'.
  if (first_wildcard != 0) bucket_ = store::LetterBucketOfWord(text_);

  // The segments between the runs.
  for (std::size_t piece = 0; piece < pieces_.size();) {
    if (pieces_[piece].kind == Piece::Kind::kAnyRun) {
      has_any_run_ = true;
      ++piece;
      continue;
    }
    // A segment covers the pieces from first_piece up to, but not including, end_piece.
    Segment segment{piece, piece, {}, false};
    while (segment.end_piece < pieces_.size() &&
           pieces_[segment.end_piece].kind != Piece::Kind::kAnyRun) {
      if (pieces_[segment.end_piece].kind == Piece::Kind::kAnyOne) segment.any_one = true;
      ++segment.end_piece;
    }
    // A segment holding '?' keeps no bytes and is walked piece by piece, because a '?' may take
    // one byte or two.
    if (!segment.any_one) {
      const std::size_t from = pieces_[segment.first_piece].at;
      const Piece& last = pieces_[segment.end_piece - 1];
      segment.bytes = text.substr(from, last.at + last.length - from);
    }
    segments_.push_back(segment);
    piece = segment.end_piece;
  }
  // The longest run of characters.
  for (std::size_t piece = 0; piece < pieces_.size();) {
    if (pieces_[piece].kind != Piece::Kind::kCharacter) {
      ++piece;
      continue;
    }
    const std::size_t from = pieces_[piece].at;
    while (piece < pieces_.size() && pieces_[piece].kind == Piece::Kind::kCharacter) ++piece;
    const Piece& last = pieces_[piece - 1];
    const std::string_view run = text.substr(from, last.at + last.length - from);
    // The strict comparison keeps the first of several runs of equal length.
    if (run.size() > required_.size()) required_ = run;
  }
  // An empty pattern has no wildcards, so Matches compares it whole and only the empty word
  // matches it.
  anchored_start_ = pieces_.empty() || pieces_.front().kind != Piece::Kind::kAnyRun;
  anchored_end_ = pieces_.empty() || pieces_.back().kind != Piece::Kind::kAnyRun;
}

bool WordPattern::Matches(std::string_view word) const {
  if (!has_wildcards_) return word == text_;
  // A word shorter than shortest_ is refused at once: "aple" against "a?ple" (5 bytes).
  if (word.size() < shortest_) return false;
  if (word.compare(0, head_.size(), head_) != 0) return false;
  if (!tail_.empty() && (word.size() < tail_.size() ||
                         word.compare(word.size() - tail_.size(), tail_.size(), tail_) != 0)) {
    return false;
  }
  return MatchesSegments(word);
}

std::size_t WordPattern::MatchEnd(const Segment& segment, std::string_view word,
                                  std::size_t at) const {
  if (!segment.any_one) {
    return word.compare(at, segment.bytes.size(), segment.bytes) == 0 ? at + segment.bytes.size()
                                                                      : std::string::npos;
  }
  for (std::size_t piece = segment.first_piece; piece < segment.end_piece; ++piece) {
    // Every piece, '?' included, needs one more character of the word; running out of word refuses
    // the match.
    if (at >= word.size()) return std::string::npos;
    const std::size_t length = platform::CharacterLengthAt(word, at);
    const Piece& p = pieces_[piece];
    // A '?' takes the next character whatever its length. A character must match both the length
    // and the bytes, so 'a' never matches the second byte of a double-byte character.
    if (p.kind == Piece::Kind::kCharacter &&
        (p.length != length || std::memcmp(word.data() + at, text_.data() + p.at, length) != 0)) {
      return std::string::npos;
    }
    at += length;
  }
  return at;
}

std::size_t WordPattern::FindSegment(const Segment& segment, std::string_view word,
                                     std::size_t at) const {
  if (segment.any_one) {
    // Stepping by whole characters means that only character boundaries are tried.
    for (; at < word.size(); at += platform::CharacterLengthAt(word, at)) {
      if (MatchEnd(segment, word, at) != std::string::npos) return at;
    }
    return std::string::npos;
  }
  // Byte search, then a walk over the characters to the place found: a place inside a
  // double-byte character is no match.
  std::size_t boundary = at;
  for (std::size_t from = at;;) {
    const std::size_t found = word.find(segment.bytes, from);
    if (found == std::string_view::npos) return std::string::npos;
    while (boundary < found) boundary += platform::CharacterLengthAt(word, boundary);
    if (boundary == found) return found;
    from = found + 1;
  }
}

bool WordPattern::MatchesSegments(std::string_view word) const {
  // The segments are matched in order, each at the first place it can be after the one before
  // (as a segment's end follows its start, the first place leaves the most room to the rest);
  // the first must be at the start and the last at the end, unless a '*' stands there.
  std::size_t at = 0;
  std::size_t first = 0;
  std::size_t end = segments_.size();
  // With no '*' at the start, the first segment must begin at byte 0. With no '*' anywhere, that
  // single segment must also cover the whole word.
  if (anchored_start_ && !segments_.empty()) {
    at = MatchEnd(segments_[0], word, 0);
    if (at == std::string::npos) return false;
    first = 1;
    if (!has_any_run_) return at == word.size();
  }
  // The last segment is held back here, to be matched against the end of the word below.
  if (anchored_end_ && end > first) --end;
  for (std::size_t segment = first; segment < end; ++segment) {
    const std::size_t place = FindSegment(segments_[segment], word, at);
    if (place == std::string::npos) return false;
    at = MatchEnd(segments_[segment], word, place);
  }
  if (!anchored_end_ || end == segments_.size()) return true;
  // The last segment ends with the word.
  const Segment& last = segments_.back();
  // The last segment starts at or after `at`, so it cannot overlap the segment before it. For
  // "a*a" against "a", `at` is 1 and no place remains, so the word is refused.
  for (std::size_t place = at; place < word.size();
       place += platform::CharacterLengthAt(word, place)) {
    // A segment without '?' can end the word from only one start: places before it are skipped,
    // and a place past it refuses.
    if (!last.any_one && word.size() - place != last.bytes.size()) {
      if (word.size() - place < last.bytes.size()) return false;
      continue;
    }
    if (MatchEnd(last, word, place) == word.size()) return true;
  }
  return false;
}

}  // namespace query

#ifndef INDEXER_STORE_SPILL_FORMAT_H_
#define INDEXER_STORE_SPILL_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/index_format.h"

namespace store {

// Consolidation's own form of the records it takes from partial index files, in memory and in
// its spill files ("$$SPILL$$." + bucket character, one per letter bucket, in the index
// directory while consolidation runs), and of the node records it merges from them. All integers
// little-endian.
//
// Spill record: one node record of a partial file that has at least one occurrence:
//   4      pre-order number: the record's place in its partial file (0 for the root)
//   1      word length L, without NUL (at most 254)
//   L      the word
//   4      occurrence count n
//   11 n   the occurrence records as the partial file holds them
//
// Run: the records of one partial file that belong to one bucket, in the order of the in-order
// walk of the partial file's tree (word order, when its words are strictly increasing in it,
// as in every file written from an index tree). A spill file is its bucket's runs one after
// another, nothing between them; where each run begins and how many records it has is kept in
// memory.
//
// Merged record (consolidation's scratch file "$$SPILL$$.MERGE" in the index directory, while a
// bucket too large for memory is built): one word's record head of the letter index file
// (index_format.h: up to and including its terminator), padded with zero bytes to a multiple of
// 4 bytes, the words in word order, one after another. It is written and read by
// sorted_runs_bucket.cpp alone.

inline constexpr std::size_t kSpillRecordFixedSize = 4 + 1 + 4;

// A spill record read in place; `occurrences` holds count * 11 bytes.
struct SpillRecord {
  std::uint32_t preorder;
  std::string_view word;
  std::string_view occurrences;
};

inline std::size_t SpillRecordSize(std::size_t word_length, std::size_t occurrence_bytes) {
  return kSpillRecordFixedSize + word_length + occurrence_bytes;
}

// The longest spill record head: the record less its occurrences.
inline constexpr std::size_t kMaxSpillRecordHeadSize = kSpillRecordFixedSize + 255;

// Writes the record's head (all but its occurrences) at `at`, which has
// SpillRecordSize(word.size(), 0) bytes; returns the end, where the occurrences go.
inline char* EncodeSpillRecordHead(std::uint32_t preorder, std::string_view word,
                                   std::size_t occurrence_bytes, char* at) {
  at = EncodeInt32(static_cast<std::int32_t>(preorder), at);
  *at++ = static_cast<char>(word.size());
  std::memcpy(at, word.data(), word.size());
  at += word.size();
  return EncodeInt32(static_cast<std::int32_t>(occurrence_bytes / kOccurrenceRecordSize), at);
}

// Writes a record at `at`, which has SpillRecordSize bytes; returns the end.
inline char* EncodeSpillRecord(std::uint32_t preorder, std::string_view word,
                               std::string_view occurrences, char* at) {
  at = EncodeSpillRecordHead(preorder, word, occurrences.size(), at);
  std::memcpy(at, occurrences.data(), occurrences.size());
  return at + occurrences.size();
}

inline std::string_view SpillRecordWord(const char* record) {
  return std::string_view(record + 5, static_cast<unsigned char>(record[4]));
}

inline SpillRecord DecodeSpillRecord(const char* record) {
  const std::size_t length = static_cast<unsigned char>(record[4]);
  const auto count = static_cast<std::uint32_t>(DecodeInt32(record + 5 + length));
  return SpillRecord{static_cast<std::uint32_t>(DecodeInt32(record)),
                     std::string_view(record + 5, length),
                     std::string_view(record + kSpillRecordFixedSize + length,
                                      std::size_t{count} * kOccurrenceRecordSize)};
}

inline std::size_t SpillRecordSizeAt(const char* record) {
  const std::size_t length = static_cast<unsigned char>(record[4]);
  const auto count = static_cast<std::uint32_t>(DecodeInt32(record + 5 + length));
  return SpillRecordSize(length, std::size_t{count} * kOccurrenceRecordSize);
}

}  // namespace store

#endif  // INDEXER_STORE_SPILL_FORMAT_H_

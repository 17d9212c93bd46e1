#ifndef INDEXER_STORE_DUPLICATE_RULE_H_
#define INDEXER_STORE_DUPLICATE_RULE_H_

#include <cstring>

#include "store/index_format.h"

namespace store {

// Insert's duplicate rule (index_tree.h): an occurrence of a word is dropped when its offset and
// its file ID equal those of the word's last occurrence, the word met again on the same line of
// the same file; otherwise it is added. Only the last occurrence counts: the same offset may
// legitimately come back after another one, and in another file it is another place altogether.
// Line number and entry type play no part.
//
// The index tree applies it as words are inserted; consolidation's merge of sorted runs
// (sorted_runs_bucket.h) applies it to the occurrence records it joins, so that both give the
// same letter file. Both work on occurrence records (index_format.h).

// Whether the occurrence records `a` and `b` are at the same place: the same offset and file ID.
inline bool SamePlace(const char* a, const char* b) {
  return std::memcmp(a, b, 4) == 0 && std::memcmp(a + 8, b + 8, 2) == 0;
}

// Whether the occurrence record `a` is at a later place than `b`: a greater file ID, or the same
// one and a greater offset. Occurrences added at ever later places are never the same place.
inline bool PlaceAfter(const char* a, const char* b) {
  const std::int16_t file_id = DecodeInt16(a + 8);
  const std::int16_t file_id_before = DecodeInt16(b + 8);
  return file_id > file_id_before || (file_id == file_id_before && DecodeInt32(a) > DecodeInt32(b));
}

}  // namespace store

#endif  // INDEXER_STORE_DUPLICATE_RULE_H_

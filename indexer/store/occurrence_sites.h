#ifndef INDEXER_STORE_OCCURRENCE_SITES_H_
#define INDEXER_STORE_OCCURRENCE_SITES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "store/chunked_bytes.h"

namespace store {

// The places that the occurrences of one index tree point at, each an index-file occurrence
// record of kSiteSize bytes (offset, line number, file ID, entry type), with numbers that rise
// in the order they were added (references of ChunkedRecords, chunked_bytes.h). A scanner inserts
// every word of a piece with the same occurrence, so an occurrence that equals the last site added
// takes that site again instead of a new one: an occurrence then costs its word a site number, not
// a record. Sites are only added, and all of them are discarded together (Clear).
class OccurrenceSites {
 public:
  static constexpr std::size_t kSiteSize = 11;

  // The number of the site that holds `record` (kSiteSize bytes): the last site when it holds
  // the same bytes, else a new one. Throws std::bad_alloc, and then nothing has changed.
  std::uint32_t Add(const char* record) {
    if (sites_.size() != 0 && std::memcmp(last_, record, kSiteSize) == 0) return last_site_;
    return AddNew(record);
  }

  const char* At(std::uint32_t site) const { return sites_.At(site); }

  std::uint32_t size() const { return sites_.size(); }

  // Whether no two sites have the same offset and file ID. True while every site added has a
  // greater (file ID, offset) than the one before, as the sites of one source file's scan do;
  // once false, it stays false until Clear.
  bool distinct_places() const { return rising_; }

  void Clear() {
    sites_.Clear();
    rising_ = true;
  }
  void Release() {
    sites_.Release();
    rising_ = true;
  }

 private:
  std::uint32_t AddNew(const char* record);

  ChunkedRecords<kSiteSize> sites_;
  char last_[kSiteSize] = {};  // a copy of the last site's bytes
  std::uint32_t last_site_ = 0;
  bool rising_ = true;
};

}  // namespace store

#endif  // INDEXER_STORE_OCCURRENCE_SITES_H_

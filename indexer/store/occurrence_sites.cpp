/*
 * Adds a site that differs from the last one and keeps a copy of its bytes.
 */
#include "store/occurrence_sites.h"

#include "store/duplicate_rule.h"

namespace store {

static_assert(OccurrenceSites::kSiteSize == kOccurrenceRecordSize);

std::uint32_t OccurrenceSites::AddNew(const char* record) {
  const bool first = sites_.size() == 0;
  std::memcpy(sites_.Add(last_site_), record, kSiteSize);
  // The first site has nothing to compare against; once false, rising_ stays false.
  if (!first && rising_) rising_ = PlaceAfter(record, last_);
  std::memcpy(last_, record, kSiteSize);
  return last_site_;
}

}  // namespace store

#include "store/occurrence_sites.h"

#include "store/duplicate_rule.h"

namespace store {

static_assert(OccurrenceSites::kSiteSize == kOccurrenceRecordSize);

std::uint32_t OccurrenceSites::AddNew(const char* record) {
  const std::uint32_t site = sites_.size();
  std::memcpy(sites_.Add(), record, kSiteSize);
  if (site != 0 && rising_) rising_ = PlaceAfter(record, last_);
  std::memcpy(last_, record, kSiteSize);
  return site;
}

}  // namespace store

#include "store/occurrence_sites.h"

#include <cassert>
#include <limits>
#include <new>

#include "store/duplicate_rule.h"

namespace store {

static_assert(OccurrenceSites::kSiteSize == kOccurrenceRecordSize);

std::uint32_t OccurrenceSites::AddNew(const char* record) {
  if (count_ >= std::numeric_limits<std::uint32_t>::max() - 1) throw std::bad_alloc();
  std::uint32_t ref;
  char* site = sites_.Allocate(kSiteSize, ref);
  assert(sites_.At(ref) == site && At(count_) == site);
  std::memcpy(site, record, kSiteSize);
  if (count_ != 0 && rising_) {
    rising_ = PlaceAfter(record, last_);
  }
  std::memcpy(last_, record, kSiteSize);
  return count_++;
}

}  // namespace store

#include "store/occurrence_sites.h"

#include <cassert>
#include <limits>
#include <new>

#include "store/occurrence_list.h"

namespace store {

static_assert(OccurrenceSites::kSiteSize == kOccurrenceRecordSize);

std::uint32_t OccurrenceSites::AddNew(const char* record) {
  if (count_ >= std::numeric_limits<std::uint32_t>::max() - 1) throw std::bad_alloc();
  std::uint32_t ref;
  char* site = sites_.Allocate(kSiteSize, ref);
  assert(sites_.At(ref) == site && At(count_) == site);
  std::memcpy(site, record, kSiteSize);
  if (count_ != 0 && rising_) {
    const std::int16_t file_id = DecodeInt16(record + 8);
    const std::int16_t last_file_id = DecodeInt16(last_ + 8);
    rising_ = file_id > last_file_id ||
              (file_id == last_file_id && DecodeInt32(record) > DecodeInt32(last_));
  }
  std::memcpy(last_, record, kSiteSize);
  return count_++;
}

}  // namespace store

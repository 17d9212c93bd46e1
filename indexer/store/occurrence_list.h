#ifndef INDEXER_STORE_OCCURRENCE_LIST_H_
#define INDEXER_STORE_OCCURRENCE_LIST_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "store/index_format.h"
#include "store/occurrence_sites.h"
#include "store/occurrence_storage.h"

namespace store {

// COffset: the occurrence list of one word, in the order the occurrences were added, as a view
// of the index that holds it: the first occurrence's site and the steps to the later ones
// (occurrence_sites.h, occurrence_storage.h). Valid until the index changes.
class COffset {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Occurrence;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Occurrence;

    const_iterator() = default;
    Occurrence operator*() const { return DecodeOccurrence(sites_->At(site_)); }
    const char* record() const { return sites_->At(site_); }
    const_iterator& operator++() {
      if (++index_ < count_) {
        std::uint32_t step;
        steps_ = DecodeSiteStep(steps_, step);
        site_ += step;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }

   private:
    friend class COffset;
    const_iterator(const OccurrenceSites* sites, std::uint32_t site, const char* steps,
                   std::size_t index, std::size_t count)
        : sites_(sites), site_(site), steps_(steps), index_(index), count_(count) {}

    const OccurrenceSites* sites_ = nullptr;
    std::uint32_t site_ = 0;
    const char* steps_ = nullptr;  // the step to the next occurrence
    std::size_t index_ = 0;
    std::size_t count_ = 0;
  };

  COffset(const OccurrenceSites& sites, std::uint32_t first_site, std::string_view steps)
      : sites_(&sites), first_site_(first_site), steps_(steps), count_(1 + CountSiteSteps(steps)) {}

  std::size_t count() const { return count_; }
  bool empty() const { return false; }  // a word has at least one occurrence
  // The i-th occurrence; walks the list up to it.
  Occurrence operator[](std::size_t i) const {
    const_iterator it = begin();
    while (i-- > 0) ++it;
    return *it;
  }
  Occurrence back() const { return (*this)[count_ - 1]; }
  const_iterator begin() const {
    return const_iterator(sites_, first_site_, steps_.data(), 0, count_);
  }
  const_iterator end() const { return const_iterator(sites_, 0, nullptr, count_, count_); }

  // The occurrences as count() consecutive index-file occurrence records.
  std::string records() const {
    std::string bytes(count_ * kOccurrenceRecordSize, '\0');
    CopyRecords(bytes.data());
    return bytes;
  }

  // Writes the occurrences as count() index-file occurrence records at `out`; returns the end.
  char* CopyRecords(char* out) const {
    std::uint32_t site = first_site_;
    std::memcpy(out, sites_->At(site), kOccurrenceRecordSize);
    out += kOccurrenceRecordSize;
    for (const char* at = steps_.data(); at != steps_.data() + steps_.size();) {
      std::uint32_t step;
      at = DecodeSiteStep(at, step);
      site += step;
      std::memcpy(out, sites_->At(site), kOccurrenceRecordSize);
      out += kOccurrenceRecordSize;
    }
    return out;
  }

 private:
  const OccurrenceSites* sites_;
  std::uint32_t first_site_;
  std::string_view steps_;
  std::size_t count_;
};

}  // namespace store

#endif  // INDEXER_STORE_OCCURRENCE_LIST_H_

#include "store/sorted_runs_bucket.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/message_pump.h"
#include "store/index_file_writer.h"
#include "store/occurrence_list.h"
#include "store/spill_format.h"
#include "store/word_order.h"

namespace store {
namespace {

// Merges two lists of entries in word order, `lesser` of earlier runs than `greater`, into
// `out`; a word in both becomes one entry with the records of `lesser` first. Returns the end
// of `out`.
template <typename Entry>
Entry* MergeTwo(const Entry* lesser, const Entry* lesser_end, const Entry* greater,
                const Entry* greater_end, const char* const* records, std::uint32_t* next,
                Entry* out) {
  while (lesser != lesser_end && greater != greater_end) {
    int order;
    if (lesser->prefix != greater->prefix) {
      order = lesser->prefix < greater->prefix ? -1 : 1;
    } else {
      const std::string_view x = SpillRecordWord(records[lesser->head]);
      const std::string_view y = SpillRecordWord(records[greater->head]);
      order = x == y ? 0 : CompareWords(x, y);  // mostly the very same spelling
    }
    if (order < 0) {
      *out++ = *lesser++;
    } else if (order > 0) {
      *out++ = *greater++;
    } else {
      *out = *lesser++;
      next[out->tail] = greater->head;
      out->tail = greater->tail;
      ++out;
      ++greater;
      platform::PumpMessages();
    }
  }
  out = std::copy(lesser, lesser_end, out);
  return std::copy(greater, greater_end, out);
}

// Makes `array` hold at least `size` elements, keeping none of them.
template <typename T>
T* Room(std::unique_ptr<T[]>& array, std::size_t& capacity, std::size_t size) {
  if (size > capacity) {
    array.reset();
    array.reset(new T[size]);  // left uninitialised: every element is written before it is read
    capacity = size;
  }
  return array.get();
}

}  // namespace

void SortedRunsBucket::Merge(const std::vector<std::vector<const char*>>& runs) {
  words_.clear();
  root_ = kNone;
  std::size_t total = 0;
  for (const std::vector<const char*>& run : runs) total += run.size();
  if (total >= kNone || runs.size() >= kNone) throw std::bad_alloc();
  if (total == 0) return;

  // Every record numbered, run after run, and one list of entries per run, the lists side by
  // side in one array; bounds_ holds where each list begins, and the end.
  const char** all = Room(records_, records_capacity_, total);
  std::uint32_t* next = Room(next_, next_capacity_, total);
  Entry* from = Room(entries_, entries_capacity_, total);
  Entry* to = Room(merged_entries_, merged_entries_capacity_, total);
  bounds_.clear();
  std::uint32_t id = 0;
  for (std::uint32_t run = 0; run < runs.size(); ++run) {
    if (runs[run].empty()) continue;
    bounds_.push_back(id);
    for (const char* record : runs[run]) {
      all[id] = record;
      next[id] = kNone;
      from[id] = Entry{WordOrderPrefix(SpillRecordWord(record)),
                       (std::uint64_t{run} << 32) | DecodeSpillRecord(record).preorder, id, id};
      ++id;
      platform::PumpMessages();
    }
  }
  bounds_.push_back(id);

  // Neighbouring lists merged pairwise, round after round: a word common to many runs is
  // compared once per round rather than once per run, and the lists shrink as they merge.
  std::vector<std::uint32_t> merged_bounds;
  while (bounds_.size() > 2) {
    merged_bounds.clear();
    Entry* out = to;
    std::size_t list = 0;
    for (; list + 2 < bounds_.size(); list += 2) {
      merged_bounds.push_back(static_cast<std::uint32_t>(out - to));
      out = MergeTwo(from + bounds_[list], from + bounds_[list + 1], from + bounds_[list + 1],
                     from + bounds_[list + 2], all, next, out);
    }
    if (list + 1 < bounds_.size()) {  // an odd list out
      merged_bounds.push_back(static_cast<std::uint32_t>(out - to));
      out = std::copy(from + bounds_[list], from + bounds_[list + 1], out);
    }
    merged_bounds.push_back(static_cast<std::uint32_t>(out - to));
    bounds_.swap(merged_bounds);
    std::swap(from, to);
  }

  words_.reserve(bounds_.back());
  for (const Entry* entry = from; entry != from + bounds_.back(); ++entry) {
    words_.push_back(Word{entry->rank, entry->head, kNone, kNone});
  }
  LinkTree();
}

void SortedRunsBucket::LinkTree() {
  // Every subtree's root is the earliest inserted of its words. Over the words in order, the
  // stack holds the right spine of the tree of the words so far.
  std::vector<std::uint32_t> spine;
  for (std::uint32_t i = 0; i < words_.size(); ++i) {
    std::uint32_t lesser = kNone;
    while (!spine.empty() && words_[spine.back()].rank > words_[i].rank) {
      lesser = spine.back();
      spine.pop_back();
    }
    words_[i].lesser = lesser;
    if (!spine.empty()) words_[spine.back()].greater = i;
    spine.push_back(i);
  }
  root_ = spine.empty() ? kNone : spine.front();
}

void SortedRunsBucket::Clear() {
  std::vector<Word>().swap(words_);
  root_ = kNone;
  records_.reset();
  next_.reset();
  entries_.reset();
  merged_entries_.reset();
  records_capacity_ = next_capacity_ = entries_capacity_ = merged_entries_capacity_ = 0;
}

void SortedRunsBucket::WriteRecord(std::uint32_t index, platform::ArchiveWriter& archive,
                                   std::vector<char>& scratch) const {
  const std::uint32_t first = words_[index].first;
  const std::string_view word = SpillRecordWord(records_[first]);

  // Insert's duplicate rule: an occurrence with the offset and file ID of the one before it
  // (kept or not: a dropped one has that very offset and file ID) is dropped. `kept` is told
  // every occurrence that stays.
  const auto for_each_kept = [&](auto&& kept) {
    bool has_last = false;
    std::int32_t last_offset = 0;
    std::int16_t last_file_id = 0;
    for (std::uint32_t r = first; r != kNone; r = next_[r]) {
      const std::string_view occurrences = DecodeSpillRecord(records_[r]).occurrences;
      for (std::size_t at = 0; at < occurrences.size(); at += kOccurrenceRecordSize) {
        const std::int32_t offset = DecodeInt32(occurrences.data() + at);
        const std::int16_t file_id = DecodeInt16(occurrences.data() + at + 8);
        if (!has_last || offset != last_offset || file_id != last_file_id) {
          kept(occurrences.data() + at);
        }
        has_last = true;
        last_offset = offset;
        last_file_id = file_id;
      }
    }
  };
  std::uint64_t count = 0;
  for_each_kept([&count](const char*) { ++count; });
  std::uint64_t total = 0;
  for (std::uint32_t r = first; r != kNone; r = next_[r]) {
    total += DecodeSpillRecord(records_[r]).occurrences.size() / kOccurrenceRecordSize;
  }
  if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::bad_alloc();  // more than an index record can count
  }

  scratch.resize(1 + word.size() + 1 + 4);
  char* head = scratch.data();
  *head++ = static_cast<char>(word.size() + 1);
  head = std::copy(word.begin(), word.end(), head);
  *head++ = '\0';
  EncodeInt32(static_cast<std::int32_t>(count), head);
  archive.WriteBytes(scratch.data(), scratch.size());
  if (count == total) {
    // Mostly nothing is dropped, and each record's occurrences go out in one piece.
    for (std::uint32_t r = first; r != kNone; r = next_[r]) {
      const std::string_view occurrences = DecodeSpillRecord(records_[r]).occurrences;
      archive.WriteBytes(occurrences.data(), occurrences.size());
    }
  } else {
    for_each_kept([&archive](const char* occurrence) {
      archive.WriteBytes(occurrence, kOccurrenceRecordSize);
    });
  }
  archive.WriteInt32(-1);
}

void SortedRunsBucket::Write(platform::ArchiveWriter& archive,
                             const std::function<void(std::string_view word)>& on_word) const {
  archive.WriteUInt8(kIndexFileVersion);
  const auto write_flag = [&archive](std::uint32_t child) {
    if (child == kNone) {
      archive.WriteUInt8(0);
      return;
    }
    platform::PumpMessages();
    archive.WriteUInt8(1);
  };
  // Words whose lesser subtree is being written and whose greater-child flag is still due.
  std::vector<std::uint32_t> pending;
  std::vector<char> scratch;
  std::uint32_t node = root_;
  for (;;) {
    WriteRecord(node, archive, scratch);
    if (on_word) on_word(SpillRecordWord(records_[words_[node].first]));
    write_flag(words_[node].lesser);
    if (words_[node].lesser != kNone) {
      pending.push_back(node);
      node = words_[node].lesser;
      continue;
    }
    for (;;) {
      write_flag(words_[node].greater);
      if (words_[node].greater != kNone) {
        node = words_[node].greater;
        break;
      }
      if (pending.empty()) return;
      node = pending.back();
      pending.pop_back();
    }
  }
}

}  // namespace store

#include "store/index_tree.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "platform/message_pump.h"
#include "store/duplicate_rule.h"

namespace store {
namespace {

// The part of `word` before its first NUL, with its HashWord.
struct HashedWord {
  std::string_view word;
  std::size_t hash;
};

HashedWord HashUpToNul(std::string_view word) {
  const auto* nul = static_cast<const char*>(std::memchr(word.data(), '\0', word.size()));
  if (nul != nullptr) word = word.substr(0, static_cast<std::size_t>(nul - word.data()));
  return HashedWord{word, HashWord(word)};
}

std::uint32_t Load32(const char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

void Store32(char* at, std::uint32_t value) { std::memcpy(at, &value, 4); }

// The first two bytes of a word as the order sees them (zero after its end), as one number:
// words in the order of these numbers are in word order, up to words with equal numbers.
std::size_t FirstTwoBytes(std::string_view word) {
  FoldedByteWalk walk;
  const std::size_t first = word.empty() ? 0 : walk(word[0]);
  const std::size_t second = word.size() < 2 ? 0 : walk(word[1]);
  return (first << 8) | second;
}

}  // namespace

std::string_view CINode::word() const { return index_->WordAt(record_); }

COffset CINode::occurrences() const {
  const char* record = index_->records_.At(record_);
  const std::uint32_t stream = Load32(record + 4);
  return COffset(
      index_->sites_, Load32(record),
      stream == CStringTreeIndex::kNone ? std::string_view() : index_->streams_.Steps(stream));
}

CINode CINode::lesser() const {
  if (position_ == kNoPosition) return CINode();
  return index_->NodeAt(index_->lesser_[position_]);
}

CINode CINode::greater() const {
  if (position_ == kNoPosition) return CINode();
  return index_->NodeAt(index_->greater_[position_]);
}

std::string_view CStringTreeIndex::WordAt(std::uint32_t record) const {
  const char* at = records_.At(record) + kRecordHeadSize - 1;
  const auto length = static_cast<unsigned char>(*at);
  if (length != 0xFF) return std::string_view(at + 1, length);
  return std::string_view(at + 5, Load32(at + 1));
}

template <typename Visit>
void CStringTreeIndex::ForEachRecord(Visit visit) const {
  records_.ForEachChunk([&visit](std::uint32_t ref, const char* memory, std::size_t used) {
    for (std::size_t at = 0; at < used;) {
      const char* length_byte = memory + at + kRecordHeadSize - 1;
      const auto length = static_cast<unsigned char>(*length_byte);
      std::string_view word;
      if (length != 0xFF) {
        word = std::string_view(length_byte + 1, length);
      } else {
        word = std::string_view(length_byte + 5, Load32(length_byte + 1));
      }
      visit(static_cast<std::uint32_t>(ref + at), word);
      at = static_cast<std::size_t>(word.data() + word.size() - memory);
    }
  });
}

CINode CStringTreeIndex::Insert(std::string_view word, std::uint8_t entry_type, std::int32_t offset,
                                std::int32_t line_number, std::int16_t file_id) {
  const HashedWord hashed = HashUpToNul(word);
  return InsertHashed(hashed.word, hashed.hash, entry_type, offset, line_number, file_id);
}

CINode CStringTreeIndex::InsertHashed(std::string_view word, std::size_t hash,
                                      std::uint8_t entry_type, std::int32_t offset,
                                      std::int32_t line_number, std::int16_t file_id) {
  platform::PumpMessages();
  char occurrence[kOccurrenceRecordSize];
  EncodeOccurrence(Occurrence{offset, line_number, file_id, entry_type}, occurrence);
  try {
    EnsureTable();
    // A site added for an insertion that then fails stays unused, which nothing sees.
    const std::uint32_t site = sites_.Add(occurrence);
    bool added;
    const std::uint32_t record = FindOrAdd(word, hash, site, added);
    if (!added) AddOccurrence(record, site);
    return NodeOf(record);
  } catch (const std::bad_alloc&) {
    return CINode();
  }
}

CINode CStringTreeIndex::InsertRecords(std::string_view word, std::string_view records) {
  platform::PumpMessages();
  const HashedWord hashed = HashUpToNul(word);
  const std::size_t count = records.size() / kOccurrenceRecordSize;
  // Everything that can run out of memory comes before the first change that shows: the sites
  // (an unused one is not seen), room in the word's stream for every step the duplicate rule
  // keeps, and the word's record.
  try {
    EnsureTable();
    std::uint32_t record =
        by_word_.Find(hashed.word, hashed.hash, [this](std::uint32_t ref) { return WordAt(ref); });
    std::vector<std::uint32_t>& sites = site_scratch_;
    sites.clear();
    sites.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      sites.push_back(sites_.Add(records.data() + i * kOccurrenceRecordSize));
    }
    std::uint32_t stream = kNone;
    std::uint32_t last = sites[0];
    if (record != kNone) {
      const char* head = records_.At(record);
      stream = Load32(head + 4);
      last = stream == kNone ? Load32(head) : streams_.LastSite(stream);
    }
    const std::uint32_t last_before = last;
    std::size_t step_bytes = 0;
    for (std::size_t i = record == kNone ? 1 : 0; i < count; ++i) {
      if (SameSitePlace(last, sites[i])) continue;
      char step[kMaxSiteStepSize];
      step_bytes += EncodeSiteStep(sites[i] - last, step);
      last = sites[i];
    }
    if (step_bytes != 0) streams_.Reserve(stream, last_before, step_bytes);
    std::size_t i = 0;
    if (record == kNone) {
      bool added;
      record = FindOrAdd(hashed.word, hashed.hash, sites[0], added);
      i = 1;
    }
    Store32(records_.At(record) + 4, stream);
    last = last_before;
    for (; i < count; ++i) {
      if (SameSitePlace(last, sites[i])) continue;
      char step[kMaxSiteStepSize];
      streams_.AppendReserved(stream, sites[i], step, EncodeSiteStep(sites[i] - last, step));
      last = sites[i];
    }
    return NodeOf(record);
  } catch (const std::bad_alloc&) {
    return CINode();
  }
}

bool CStringTreeIndex::SameSitePlace(std::uint32_t a, std::uint32_t b) const {
  // The same site is the same place; other sites are other places unless sites can share them.
  if (a == b) return true;
  if (sites_.distinct_places()) return false;
  return store::SamePlace(sites_.At(a), sites_.At(b));
}

std::uint32_t CStringTreeIndex::FindOrAdd(std::string_view word, std::size_t hash,
                                          std::uint32_t site, bool& added) {
  const std::uint32_t found =
      by_word_.Find(word, hash, [this](std::uint32_t ref) { return WordAt(ref); });
  added = found == kNone;
  if (!added) return found;
  if (word.size() > std::numeric_limits<std::uint32_t>::max() - 16 ||
      count_ >= std::numeric_limits<std::uint32_t>::max() - 1) {
    throw std::bad_alloc();  // lengths and positions are 32-bit
  }
  // Everything that can throw comes before the first change the index would show.
  by_word_.ReserveOneMore();
  const bool long_word = word.size() >= 0xFF;
  const std::size_t size = kRecordHeadSize + (long_word ? 4 : 0) + word.size();
  std::uint32_t ref;
  char* record = records_.Allocate(size, ref);
  Store32(record, site);
  Store32(record + 4, kNone);
  char* at = record + kRecordHeadSize - 1;
  if (long_word) {
    *at = static_cast<char>(0xFF);
    Store32(at + 1, static_cast<std::uint32_t>(word.size()));
    at += 5;
  } else {
    *at++ = static_cast<char>(word.size());
  }
  if (!word.empty()) std::memcpy(at, word.data(), word.size());
  by_word_.Add(ref, hash);
  ++count_;
  return ref;
}

void CStringTreeIndex::AddOccurrence(std::uint32_t record, std::uint32_t site) {
  char* head = records_.At(record);
  std::uint32_t stream = Load32(head + 4);
  const std::uint32_t last = stream == kNone ? Load32(head) : streams_.LastSite(stream);
  // A scanner meets a word several times on one line (duplicate_rule.h).
  if (SameSitePlace(last, site)) return;
  streams_.Append(stream, last, site);
  Store32(records_.At(record) + 4, stream);
}

void CStringTreeIndex::EnsureTable() {
  if (table_complete_) return;
  by_word_.Release();
  by_word_.Reserve(count_ + 1);  // the only step that can throw
  ForEachRecord(
      [this](std::uint32_t ref, std::string_view word) { by_word_.Add(ref, HashWord(word)); });
  table_complete_ = true;
}

CINode CStringTreeIndex::root() const {
  if (count_ == 0) return CINode();
  if (placed_ != count_) PlaceWords();
  return NodeAt(root_position_);
}

void CStringTreeIndex::PlaceWords() const {
  // The hash map is not needed to read the tree: its memory goes first, and it is built again
  // if more words come.
  auto& self = const_cast<CStringTreeIndex&>(*this);
  self.by_word_.Release();
  self.table_complete_ = false;
  placed_ = 0;
  const std::size_t n = count_;
  tree_.Resize(3 * n);
  in_order_ = tree_.data();
  lesser_ = in_order_ + n;
  greater_ = lesser_ + n;

  // Sorting, first by the first two bytes of each word (counting them, then placing each
  // record in its group, both walks over the records in the order they lie in memory), then
  // each group by the eight-byte prefix of its words, then by the words.
  constexpr std::size_t kGroups = std::size_t{1} << 16;
  std::vector<std::uint32_t> starts(kGroups + 1, 0);
  ForEachRecord(
      [&starts](std::uint32_t, std::string_view word) { ++starts[FirstTwoBytes(word) + 1]; });
  for (std::size_t g = 1; g <= kGroups; ++g) starts[g] += starts[g - 1];
  {
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    ForEachRecord([this, &next](std::uint32_t ref, std::string_view word) {
      in_order_[next[FirstTwoBytes(word)]++] = ref;
    });
  }
  struct Entry {
    std::uint64_t prefix;
    std::uint32_t record;
  };
  std::vector<Entry> group;
  const auto less = [this](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return CompareWords(WordAt(a.record), WordAt(b.record)) < 0;
  };
  for (std::size_t g = 0; g < kGroups; ++g) {
    const std::size_t begin = starts[g];
    const std::size_t end = starts[g + 1];
    if (end - begin < 2) continue;
    group.clear();
    for (std::size_t i = begin; i < end; ++i) {
      group.push_back(Entry{WordOrderPrefix(WordAt(in_order_[i])), in_order_[i]});
    }
    // Sorted and reverse-sorted input, as dictionaries give, need no sorting.
    if (!std::is_sorted(group.begin(), group.end(), less)) {
      std::reverse(group.begin(), group.end());
      if (!std::is_sorted(group.begin(), group.end(), less)) {
        std::sort(group.begin(), group.end(), less);
      }
    }
    for (std::size_t i = begin; i < end; ++i) in_order_[i] = group[i - begin].record;
  }
  std::vector<Entry>().swap(group);
  std::vector<std::uint32_t>().swap(starts);

  // The tree's links from the words in order with their places in insertion order
  // (tree_shape.h): records lie in memory in the order of insertion, so their references tell
  // which came first. The spine keeps positions alone, which find their records.
  const auto position_of = [](std::uint32_t position) { return position; };
  const auto later = [this](std::uint32_t a, std::uint32_t b) {
    return in_order_[a] > in_order_[b];
  };
  InsertionOrderSpine<std::uint32_t, decltype(position_of), decltype(later)> spine(position_of,
                                                                                   later);
  spine.Reserve(std::min<std::size_t>(n, 4096));
  for (std::size_t p = 0; p < n; ++p) {
    const auto position = static_cast<std::uint32_t>(p);
    greater_[p] = CINode::kNoPosition;
    lesser_[p] = spine.Add(position,
                           [this, position](std::uint32_t parent) { greater_[parent] = position; });
  }
  root_position_ = spine.root();
  placed_ = n;
}

void CStringTreeIndex::Reset() {
  // Empty the index first, so that it is consistent whenever the pump step runs.
  const std::size_t discarded = count_;
  count_ = 0;
  placed_ = 0;
  root_position_ = CINode::kNoPosition;
  records_.Clear();
  sites_.Clear();
  streams_.Clear();
  by_word_.Clear();
  table_complete_ = true;
  tree_.Release();
  in_order_ = lesser_ = greater_ = nullptr;
  for (std::size_t i = 0; i < discarded; ++i) platform::PumpMessages();
}

void CStringTreeIndex::ResetAndReleaseMemory() {
  Reset();
  if (count_ != 0) return;  // the pump step filled it again meanwhile
  records_.Release();
  sites_.Release();
  streams_.Release();
  by_word_.Release();
}

}  // namespace store

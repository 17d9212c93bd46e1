#include "store/index_tree.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "platform/message_pump.h"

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

// Sorts [first, last) of entries with an order prefix (`prefix`, a 64-bit number) by `less`,
// which orders entries by their prefix first. The entries are distributed by the top 16 bits of
// their prefix into buckets in place (American flag sort), and each bucket is then sorted by
// comparisons: a large sort needs half the comparisons of a plain one, and the first pass none.
template <typename Entry, typename Less>
void SortByPrefix(Entry* first, Entry* last, Less less) {
  constexpr std::size_t kBuckets = std::size_t{1} << 16;
  constexpr std::size_t kSmall = std::size_t{1} << 12;
  const auto size = static_cast<std::size_t>(last - first);
  if (size < kSmall) {
    std::sort(first, last, less);
    return;
  }
  const auto digit = [](const Entry& entry) { return static_cast<std::size_t>(entry.prefix >> 48); };
  std::vector<std::size_t> next(kBuckets + 1, 0);  // bucket b: [next[b], end[b]) still to place
  for (const Entry* entry = first; entry != last; ++entry) ++next[digit(*entry) + 1];
  for (std::size_t b = 1; b <= kBuckets; ++b) next[b] += next[b - 1];
  std::vector<std::size_t> end(next.begin() + 1, next.end());
  for (std::size_t b = 0; b < kBuckets; ++b) {
    while (next[b] < end[b]) {
      Entry entry = first[next[b]];
      std::size_t d = digit(entry);
      while (d != b) {  // carry the entry to its bucket and take the one found there
        std::swap(entry, first[next[d]++]);
        d = digit(entry);
      }
      first[next[b]++] = entry;
    }
  }
  std::size_t begin = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    if (end[b] - begin > 1) std::sort(first + begin, first + end[b], less);
    begin = end[b];
  }
}

// Makes room for one more element, so that a push_back right after cannot throw.
template <typename T>
void ReserveOneMore(std::vector<T>& items) {
  if (items.size() == items.capacity()) items.reserve(2 * items.size() + 1);
}

}  // namespace

CStringTreeIndex::CStringTreeIndex() : occurrence_storage_(arena_) {}

CStringTreeIndex::~CStringTreeIndex() {
  for (CINode* node : nodes_) OccurrenceStorage::Release(node->occurrences_);
}

const CINode* CStringTreeIndex::Insert(std::string_view word, std::uint8_t entry_type,
                                       std::int32_t offset, std::int32_t line_number,
                                       std::int16_t file_id) {
  const HashedWord hashed = HashUpToNul(word);
  return InsertHashed(hashed.word, hashed.hash, entry_type, offset, line_number, file_id);
}

const CINode* CStringTreeIndex::InsertHashed(std::string_view word, std::size_t hash,
                                             std::uint8_t entry_type, std::int32_t offset,
                                             std::int32_t line_number, std::int16_t file_id) {
  platform::PumpMessages();
  const Occurrence occurrence{offset, line_number, file_id, entry_type};
  try {
    if (CINode* found = by_word_.Find(word, hash)) {
      AddUnlessRepeated(*found, occurrence);
      return found;
    }
    CINode* node = AddNewWord(word, hash, 1);
    OccurrenceStorage::AppendReserved(node->occurrences_, occurrence);
    return node;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

const CINode* CStringTreeIndex::InsertRecords(std::string_view word, std::string_view records) {
  platform::PumpMessages();
  const HashedWord hashed = HashUpToNul(word);
  try {
    CINode* node = by_word_.Find(hashed.word, hashed.hash);
    if (node == nullptr) {
      node = AddNewWord(hashed.word, hashed.hash, records.size() / kOccurrenceRecordSize);
    }
    AddRecords(*node, records);
    return node;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CStringTreeIndex::AddUnlessRepeated(CINode& node, const Occurrence& occurrence) {
  // Only the last occurrence counts: a scanner meets a word several times on one line (one
  // offset of one file), but the same offset may legitimately come back after another one, and
  // in another file it is another place altogether.
  if (node.occurrences_.EndsWith(occurrence.offset, occurrence.file_id)) return;
  occurrence_storage_.Reserve(node.occurrences_, 1);
  OccurrenceStorage::AppendReserved(node.occurrences_, occurrence);
}

void CStringTreeIndex::AddRecords(CINode& node, std::string_view records) {
  COffset& list = node.occurrences_;
  const std::size_t count = records.size() / kOccurrenceRecordSize;
  // The duplicate rule compares each occurrence with the last one kept; a dropped one has that
  // very offset and file ID, so comparing with the one before it, kept or not, is the same rule.
  bool repeats = false;
  bool has_last = !list.empty();
  Occurrence last = has_last ? list.back() : Occurrence{};
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = records.data() + i * kOccurrenceRecordSize;
    const std::int32_t offset = DecodeInt32(record);
    const std::int16_t file_id = DecodeInt16(record + 8);
    if (has_last && offset == last.offset && file_id == last.file_id) repeats = true;
    last.offset = offset;
    last.file_id = file_id;
    has_last = true;
  }
  occurrence_storage_.Reserve(list, count);
  if (!repeats) {
    OccurrenceStorage::AppendReserved(list, records.data(), count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = records.data() + i * kOccurrenceRecordSize;
    if (!list.EndsWith(DecodeInt32(record), DecodeInt16(record + 8))) {
      OccurrenceStorage::AppendReserved(list, record, 1);
    }
  }
}

CINode* CStringTreeIndex::AddNewWord(std::string_view word, std::size_t hash,
                                     std::size_t occurrences) {
  if (word.size() > std::numeric_limits<std::uint32_t>::max() ||
      nodes_.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::bad_alloc();  // sizes and ranks are 32-bit
  }
  // Everything that can throw comes before the first change the index would show.
  ReserveOneMore(nodes_);
  by_word_.ReserveOneMore();
  void* memory = arena_.Allocate(sizeof(CINode) + word.size());
  auto* node = new (memory) CINode(static_cast<std::uint32_t>(word.size()));
  std::memcpy(reinterpret_cast<char*>(node + 1), word.data(), word.size());
  occurrence_storage_.Reserve(node->occurrences_, occurrences);  // an unused node is harmless
  by_word_.Add(node, hash);
  nodes_.push_back(node);
  return node;
}

const CINode* CStringTreeIndex::root() const {
  if (nodes_.empty()) return nullptr;
  if (placed_ != nodes_.size()) PlaceNewWords();
  return nodes_.front();
}

void CStringTreeIndex::PlaceNewWords() const {
  in_order_.reserve(nodes_.size());  // the only steps that can throw
  placing_stack_.reserve(nodes_.size());

  const auto less = [this](const OrderEntry& a, const OrderEntry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return CompareWords(nodes_[a.rank]->word(), nodes_[b.rank]->word()) < 0;
  };
  const auto first_new = static_cast<std::ptrdiff_t>(in_order_.size());
  for (std::size_t i = placed_; i < nodes_.size(); ++i) {
    in_order_.push_back(
        OrderEntry{WordOrderPrefix(nodes_[i]->word()), static_cast<std::uint32_t>(i)});
  }
  // Sorted and reverse-sorted input, as dictionaries give, need no sorting.
  if (!std::is_sorted(in_order_.begin() + first_new, in_order_.end(), less)) {
    std::reverse(in_order_.begin() + first_new, in_order_.end());
    if (!std::is_sorted(in_order_.begin() + first_new, in_order_.end(), less)) {
      SortByPrefix(in_order_.data() + first_new, in_order_.data() + in_order_.size(), less);
    }
  }
  std::inplace_merge(in_order_.begin(), in_order_.begin() + first_new, in_order_.end(), less);
  placed_ = nodes_.size();

  // In the tree, every subtree's root is the earliest inserted of its words: plain descent puts
  // a word below every earlier one between it and its place. Over the words in order, the
  // stack holds the right spine of the tree of the words so far; the ranks decide without a
  // look at the nodes, which are only written.
  std::vector<std::uint32_t>& spine = placing_stack_;
  spine.clear();
  for (const OrderEntry& entry : in_order_) {
    CINode* lesser = nullptr;
    while (!spine.empty() && spine.back() > entry.rank) {
      lesser = nodes_[spine.back()];
      spine.pop_back();
    }
    CINode* node = nodes_[entry.rank];
    node->lesser_ = lesser;
    node->greater_ = nullptr;
    if (!spine.empty()) nodes_[spine.back()]->greater_ = node;
    spine.push_back(entry.rank);
  }
}

void CStringTreeIndex::Reset() {
  if (nodes_.empty()) {
    arena_.Clear();  // pieces of insertions that ran out of memory
    occurrence_storage_.Clear();
    return;
  }
  // Empty the index first, so that it is consistent whenever the pump step runs.
  std::vector<CINode*> discarded;
  discarded.swap(nodes_);
  BlockArena discarded_memory = std::move(arena_);
  occurrence_storage_.Clear();
  by_word_.Clear();
  in_order_.clear();
  placed_ = 0;
  while (!discarded.empty()) {
    OccurrenceStorage::Release(discarded.back()->occurrences_);
    discarded.pop_back();
    platform::PumpMessages();
  }
  if (nodes_.empty() && arena_.IsUnused()) {  // nothing was inserted meanwhile: keep the memory
    discarded_memory.Clear();
    arena_ = std::move(discarded_memory);
    nodes_.swap(discarded);
  }
}

void CStringTreeIndex::ResetAndReleaseMemory() {
  Reset();
  if (!nodes_.empty()) return;  // the pump step filled it again meanwhile
  arena_ = BlockArena();
  by_word_.Release();
  std::vector<CINode*>().swap(nodes_);
  std::vector<OrderEntry>().swap(in_order_);
  std::vector<std::uint32_t>().swap(placing_stack_);
}

}  // namespace store

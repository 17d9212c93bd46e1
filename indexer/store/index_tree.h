#ifndef INDEXER_STORE_INDEX_TREE_H_
#define INDEXER_STORE_INDEX_TREE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"
#include "store/chunked_bytes.h"
#include "store/occurrence_list.h"
#include "store/occurrence_sites.h"
#include "store/occurrence_storage.h"
#include "store/table_array.h"
#include "store/tree_shape.h"
#include "store/word_order.h"
#include "store/word_table.h"

namespace store {

class CStringTreeIndex;

// CINode: one word of the index tree with its occurrence list and its two subtrees (words that
// sort before it on the lesser side, after it on the greater side, in the order of
// word_order.h). A CINode is a small handle that names a node of its CStringTreeIndex, or no
// node (false, equal to nullptr); `node->word()` reads as for a pointer. A handle stays valid
// until the index changes. The subtree links are those of the tree as of the call of the
// index's root() that the handle descends from; a handle that Insert returned has none.
class CINode {
 public:
  CINode() = default;

  // The word with the spelling of its first insertion.
  std::string_view word() const;
  COffset occurrences() const;
  CINode lesser() const;
  CINode greater() const;

  explicit operator bool() const { return index_ != nullptr; }
  const CINode* operator->() const { return this; }
  friend bool operator==(const CINode& a, const CINode& b) {
    return a.index_ == b.index_ && (a.index_ == nullptr || a.record_ == b.record_);
  }
  friend bool operator==(const CINode& node, std::nullptr_t) { return node.index_ == nullptr; }

 private:
  friend class CStringTreeIndex;
  static constexpr std::uint32_t kNoPosition = kNoNode;

  CINode(const CStringTreeIndex* index, std::uint32_t record, std::uint32_t position)
      : index_(index), record_(record), position_(position) {}

  const CStringTreeIndex* index_ = nullptr;
  std::uint32_t record_ = 0;              // the word's record
  std::uint32_t position_ = kNoPosition;  // its place in the tree's order, as of root()
};

// CStringTreeIndex: the in-memory word index. It is an ordinary binary search tree, one node per
// distinct word, whose shape is exactly that of inserting the words one after another from the
// root and never rebalancing; index files store that shape. Sorted input therefore makes chains
// as long as the input, yet no operation here costs time or stack in proportion to the depth:
// a hash map finds an existing word, and the shape is worked out only when it is asked for, by
// root(), from the words in order: the tree of words inserted one after another is the one in
// which every subtree's root is the earliest inserted of the subtree's words, which one pass
// over the sorted words with a stack builds (tree_shape.h). Every operation is iterative.
//
// Memory, per word: a record of its first occurrence's site, its occurrence stream and the
// word's bytes (9 bytes and the word with its length), packed one after another in chunks and
// named by 32-bit references (chunked_bytes.h); a slot of the hash map (8 bytes, at most three
// quarters full) while words are inserted; the order and the links of the tree (12 bytes) once
// root() has worked them out, when the hash map is given back (it is built again if more words
// come). Occurrences are sites shared by all the words of one scanned piece (11 bytes each,
// occurrence_sites.h); a word's later occurrences cost it a step of a byte or two each
// (occurrence_storage.h). Reset() keeps some of the memory for the next filling.
//
// Not thread-safe; Insert and Reset call the message-pump step (platform/message_pump.h) once per
// call and once per freed node, and stay consistent if that step re-enters them.
class CStringTreeIndex {
 public:
  CStringTreeIndex() = default;
  CStringTreeIndex(const CStringTreeIndex&) = delete;
  CStringTreeIndex& operator=(const CStringTreeIndex&) = delete;

  // Adds one occurrence of `word` (a C string: it ends at its first NUL byte, if it holds one)
  // and returns the node that holds the word. A new word gets a node of its own; for a word the
  // index already holds (letter case of A-Z ignored) the occurrence is dropped when its offset
  // and its file ID equal those of the word's last occurrence (the word met again on the same
  // line), and added otherwise; the node keeps the spelling of the first insertion. Returns no
  // node, with the index as it was before the call, when memory runs out. Words of any length
  // are taken; an index file holds words of at most 254 bytes, and its writer refuses a tree
  // with a longer one.
  CINode Insert(std::string_view word, std::uint8_t entry_type, std::int32_t offset,
                std::int32_t line_number, std::int16_t file_id);

  // Insert for a word without NUL bytes whose HashWord is `hash`, for a caller that hashes words
  // ahead of inserting them so as to PrefetchWord() them.
  CINode InsertHashed(std::string_view word, std::size_t hash, std::uint8_t entry_type,
                      std::int32_t offset, std::int32_t line_number, std::int16_t file_id);
  // Starts fetching what an insertion of the word with HashWord `hash` will look at first.
  void PrefetchWord(std::size_t hash) const { by_word_.Prefetch(hash); }
  // Starts fetching the record of the word with HashWord `hash` when the hash map's slot for
  // it, fetched a while ago by PrefetchWord, names one.
  void PrefetchWordRecord(std::size_t hash) const {
    const std::uint32_t ref = by_word_.HomeRef(hash);
    if (ref != kNone) platform::PrefetchForRead(records_.At(ref));
  }

  // Inserts the occurrences held by `records` (index-file occurrence records of 11 bytes, none
  // with the offset -1) of `word`, in their order, exactly as one Insert per occurrence would,
  // but with one lookup and one message-pump step. `records` must not be empty. Returns the
  // word's node, or no node, with the index as it was, when memory runs out.
  CINode InsertRecords(std::string_view word, std::string_view records);

  // Discards every word and occurrence.
  void Reset();
  // Reset, and also gives back the memory that Reset keeps for the next filling, for when the
  // index will stay empty or small for a while.
  void ResetAndReleaseMemory();

  bool IsEmpty() const { return count_ == 0; }
  // The root node, or no node while the index is empty. The order and links of the tree are
  // worked out first when words came since the last call: that costs sorting all the words and
  // one pass over them, so a caller reads the tree after its insertions rather than between
  // them. Throws std::bad_alloc when memory for that runs out.
  CINode root() const;
  // Number of distinct words.
  std::size_t size() const { return count_; }

  // Walks the tree in the order an index file holds it (tree_shape.h): for each node in
  // pre-order `on_node(node)`, then `on_flag(has_lesser)`, the node's lesser subtree,
  // `on_flag(has_greater)` and its greater subtree. Works out the tree first as root() does. The
  // walk runs some nodes ahead of the calls and fetches their records and occurrences
  // meanwhile, so that the calls seldom wait for memory.
  template <typename OnNode, typename OnFlag>
  void WalkInFileOrder(OnNode on_node, OnFlag on_flag) const;

 private:
  friend class CINode;

  // A word's record: the site of its first occurrence (4 bytes), its stream (4 bytes, kNone
  // while it has one occurrence), the word's length (1 byte; 255: a 4-byte length follows) and
  // its bytes.
  static constexpr std::size_t kRecordHeadSize = 9;
  static constexpr std::uint32_t kNone = ChunkedBytes::kNone;

  std::string_view WordAt(std::uint32_t record) const;
  CINode NodeOf(std::uint32_t record) const { return CINode(this, record, CINode::kNoPosition); }
  CINode NodeAt(std::uint32_t position) const {
    return position == CINode::kNoPosition ? CINode() : CINode(this, in_order_[position], position);
  }
  // The node of `word` for an occurrence at the new site `site`, created if need be.
  std::uint32_t FindOrAdd(std::string_view word, std::size_t hash, std::uint32_t site, bool& added);
  void AddOccurrence(std::uint32_t record, std::uint32_t site);
  // Whether the sites `a` and `b` have the same offset and file ID.
  bool SameSitePlace(std::uint32_t a, std::uint32_t b) const;
  // Builds the hash map again after root() gave it back.
  void EnsureTable();
  template <typename Visit>
  void ForEachRecord(Visit visit) const;
  void PlaceWords() const;

  ChunkedBytes records_;
  OccurrenceSites sites_;
  OccurrenceStreams streams_;
  WordTable by_word_;
  bool table_complete_ = true;  // whether by_word_ holds every word
  std::size_t count_ = 0;
  std::vector<std::uint32_t> site_scratch_;  // of InsertRecords
  // The tree as of the last root(): positions in word order, each with its record and the
  // positions of its children (kNoPosition: none).
  // One array of three parts, so that the three share one mapping's rounding.
  mutable TableArray<std::uint32_t> tree_;
  mutable std::uint32_t* in_order_ = nullptr;
  mutable std::uint32_t* lesser_ = nullptr;
  mutable std::uint32_t* greater_ = nullptr;
  mutable std::uint32_t root_position_ = CINode::kNoPosition;
  mutable std::size_t placed_ = 0;  // count_ when the tree was worked out
};

template <typename OnNode, typename OnFlag>
void CStringTreeIndex::WalkInFileOrder(OnNode on_node, OnFlag on_flag) const {
  if (!root()) return;
  store::WalkInFileOrder(
      root_position_, [this](std::uint32_t p) { return lesser_[p]; },
      [this](std::uint32_t p) { return greater_[p]; },
      [this, &on_node](std::uint32_t p) { on_node(NodeAt(p)); }, on_flag,
      [this](std::uint32_t p) { platform::PrefetchForRead(records_.At(in_order_[p])); },
      [this](std::uint32_t p) {  // its record has come by now; its occurrences are fetched
        const char* record = records_.At(in_order_[p]);
        std::uint32_t site;
        std::uint32_t stream;
        std::memcpy(&site, record, 4);
        std::memcpy(&stream, record + 4, 4);
        platform::PrefetchForRead(sites_.At(site));
        if (stream != kNone) platform::PrefetchForRead(streams_.PieceAt(stream));
      });
}

}  // namespace store

#endif  // INDEXER_STORE_INDEX_TREE_H_

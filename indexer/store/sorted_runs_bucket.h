#ifndef INDEXER_STORE_SORTED_RUNS_BUCKET_H_
#define INDEXER_STORE_SORTED_RUNS_BUCKET_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/archive.h"
#include "store/chunked_bytes.h"
#include "store/spill_run.h"
#include "store/tree_shape.h"

namespace store {

// One letter bucket of consolidation, made from sorted runs instead of an index tree.
//
// Input: one run per partial file that has words of the bucket, in the order of the list of
// partial files; a run is that file's spill records of the bucket (spill_format.h) in word order
// (word_order.h), no two of them the same word, each with its pre-order number in its file.
// Partial files written from an index tree give such runs for free: the in-order walk of their
// tree.
//
// Output: the index file that inserting the records file after file, each file's in pre-order, one
// Insert per occurrence (index_tree.h), and writing the tree (index_file_writer.h) gives, byte for
// byte; and its words in file order. Why it is the same: merging the runs gives the words in word
// order with each word's records side by side in file order, which is the order their occurrences
// are added in; a word's place in insertion order is that of its first record (file, then pre-order
// number), and the tree of words inserted one after another is the one in which every subtree's
// root is the earliest inserted of its words, which one pass over the words in order builds
// (tree_shape.h). The runs are merged through a tournament of their heads (one comparison per level
// of it per record, most of them settled by an 8-byte prefix of the words), reading each run in
// order from its spill file (spill_run.h), so that a run is never in memory whole. Each word's node
// record up to its terminator (its record head, index_format.h) is made as its records come out of
// the merge: their occurrences as they are, less every one whose offset and file ID equal the
// occurrence before it (Insert's duplicate rule, duplicate_rule.h), and the word is linked into the
// tree at once. Nothing is hashed, sorted or copied into a tree.
//
// Memory: 12 bytes per word (where its node record lies and its two children), the tree's right
// spine while merging and its open lesser subtrees while writing, and the node records (the
// letter file less its child flags) up to `memory_limit` bytes. Beyond that the node records go,
// in word order, to the scratch file `scratch_path` ("$$SPILL$$.MERGE" in the index directory, the
// merged records of spill_format.h), which Write() reads back through a small cache of blocks:
// a node is written before its lesser subtree, which lies before it in word order, but the
// records that the pre-order wants next mostly lie close to each other in word order. The
// scratch file is removed by the next Merge(), Clear() or the destructor. No node record is
// ever whole in memory beyond kStreamedRecordBytes of occurrences, however many runs it comes from.
// The node records of a bucket may take up to 16 GiB, its words some 350 million (std::bad_alloc
// beyond).
class SortedRunsBucket {
 public:
  // A word whose node record grows beyond this many bytes of occurrences while it is merged
  // (a very common word) has its record written to the scratch file piece by piece as it
  // grows, and read back a block at a time: memory holds at most this much of any record,
  // whatever the number of partial files. Such a word puts the bucket's records in the scratch
  // file from there on.
  static constexpr std::size_t kStreamedRecordBytes = std::size_t{1} << 20;

  SortedRunsBucket();
  SortedRunsBucket(const SortedRunsBucket&) = delete;
  SortedRunsBucket& operator=(const SortedRunsBucket&) = delete;
  ~SortedRunsBucket();

  // Merges `runs` (see above; empty runs are allowed). Replaces what an earlier call made.
  // Throws std::bad_alloc, and platform::FileError when the scratch file cannot be written.
  void Merge(const std::vector<SpillRun>& runs, std::size_t memory_limit,
             const std::string& scratch_path);

  bool empty() const { return words_.size() == 0; }
  // Number of distinct words.
  std::size_t size() const { return words_.size(); }
  // Whether the node records went to the scratch file.
  bool scratch_used() const { return scratch_ != nullptr; }

  // Writes the index file through `archive` (IndexFileWriter, index_file_writer.h): the version
  // byte, then the node records in pre-order; `on_word` is told each word in that order. Must
  // not be empty. Errors come from the archive and from reading the scratch file.
  void Write(platform::ArchiveWriter& archive,
             const std::function<void(std::string_view word)>& on_word);

  // Gives the memory back and removes the scratch file; until then some memory is kept for the
  // next Merge().
  void Clear();

 private:
  struct Word {
    // Where its node record begins in memory_ or the scratch file, in kRecordAlignment bytes.
    std::uint32_t record;
    std::uint32_t lesser;
    std::uint32_t greater;
  };
  static constexpr std::uint32_t kNone = kNoNode;
  // Node records are kept at multiples of this many bytes, so that a word tells where its
  // record lies in 32 bits.
  static constexpr std::size_t kRecordAlignment = 4;

  static_assert(sizeof(Word) % alignof(Word) == 0 && std::is_trivially_copyable_v<Word>);
  Word& word(std::uint32_t ref) { return *reinterpret_cast<Word*>(words_.At(ref)); }

  struct Scratch;

  // Stores the finished node record `bytes` of the last word.
  void Keep(const char* bytes, std::size_t size);
  // Writes the last word's record so far to the scratch file (which must be there) piece by
  // piece: its `beginning` (record head up to its count, which is left to fill in) the first
  // time, then `occurrences`, the occurrence records that came since the last piece.
  void StreamPiece(std::string_view beginning, std::string_view occurrences);
  // Ends the last word's record in the scratch file: the last `occurrences`, its terminator and
  // padding, and its count written into its place.
  void FinishStreamedRecord(std::string_view beginning, std::string_view occurrences);
  // Moves the node records kept in memory, of every word but the last, to the scratch file.
  void StartScratch();
  void RemoveScratch() noexcept;

  // The node records while they are in memory, in word order: kept from bucket to bucket until
  // Clear() or a bucket that needs the scratch file, so that memory is not fetched afresh each
  // time.
  std::vector<char> memory_;
  // The words in word order, in chunks (chunked_bytes.h), named by their references there: growing
  // never copies them, and the memory is the words' own, not a doubled array's, which for the
  // largest bucket is tens of megabytes. Merge() keeps the first chunks for the next bucket,
  // Clear() none.
  ChunkedRecords<sizeof(Word)> words_;
  // The last word added and its reference, while Merge() runs.
  Word* last_word_ = nullptr;
  std::uint32_t last_ref_ = kNone;
  std::uint32_t root_ = kNone;
  std::size_t memory_limit_ = 0;
  // The record being written to the scratch file piece by piece, while one is: where it
  // begins, its bytes and occurrences so far.
  bool streaming_ = false;
  std::uint64_t streamed_at_ = 0;
  std::uint64_t streamed_size_ = 0;
  std::uint64_t streamed_count_ = 0;
  std::string scratch_path_;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace store

#endif  // INDEXER_STORE_SORTED_RUNS_BUCKET_H_

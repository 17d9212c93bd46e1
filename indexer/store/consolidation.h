#ifndef INDEXER_STORE_CONSOLIDATION_H_
#define INDEXER_STORE_CONSOLIDATION_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/index_tree.h"

namespace store {

// Told `true` just before a letter index file is created and `false` once it is written or its
// writing has failed; the document keeps its busy flag with it.
using LetterFileWriteNotice = std::function<void(bool writing)>;

// Told how far consolidation has come: `done` of `total` bytes, where the total is the partial
// files' bytes twice over (once read and sorted by bucket, once built into letter files); it
// rises from 0 and is told after each partial file and each bucket.
using ConsolidationProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The bytes of a merged bucket's node records that consolidation keeps in memory before it
// moves them to its scratch file: small buckets are written straight from memory, a large one
// costs one more write and read of its records instead of their memory.
inline constexpr std::size_t kConsolidationMemory = std::size_t{8} << 20;

struct ConsolidationOptions {
  explicit ConsolidationOptions(std::string directory = {})
      : index_directory(std::move(directory)) {}

  // Where the letter index files and the word list go (the profile's "Current"/"IndexDir"): a
  // plain prefix of their names; empty for the current directory.
  std::string index_directory;
  LetterFileWriteNotice on_letter_file_write;
  ConsolidationProgress on_progress;
  // The bytes of a merged bucket's node records kept in memory; 0: every merged bucket goes
  // through the scratch file.
  std::size_t memory_limit = kConsolidationMemory;
  // How many threads may work: with 1, everything runs on the calling thread; with more, the
  // partial files are read in two parts side by side and the letter buckets are built on
  // `jobs` threads as `memory_budget` lets (0: the share of the largest bucket, or
  // kDefaultConsolidationBudget when that is more). The result is the same, byte for byte.
  int jobs = 1;
  std::uint64_t memory_budget = 0;
};

// The memory that buckets built side by side may take together, unless a bucket alone needs
// more (or ConsolidationOptions says otherwise).
inline constexpr std::uint64_t kDefaultConsolidationBudget = std::uint64_t{48} << 20;

// Turns the partial index files `partial_paths` (in the order given) into the finished index in
// `options.index_directory`, deletes the partial files and writes the word list (word_list.h).
//
// Returns false, touching nothing, when `partial_paths` is empty. Otherwise returns true after
// its three phases:
//   1. distributing the partial files: each is parsed once, its records sorted by letter bucket
//      into spill files (below);
//   2. building each bucket in order into its letter index file: the index is rebuilt by
//      inserting, file after file, each word of that bucket that a file holds, in the file's
//      record order, one Insert per stored occurrence (so the duplicate rule of Insert applies),
//      and written to the directory + "$$TMP$$." + the bucket character; for an empty bucket, an
//      old file of that name (from an earlier index, whose file IDs would point into the new
//      source table) is deleted instead, so that the directory holds exactly the new index. A
//      partial file whose first byte is not the version 4 contributes nothing. The word list is
//      written word by word as the letter files are;
//   3. finishing: putting the word list in place of the old one, one flush of the file system,
//      so that the letter files and the word list (each replaced without a flush of its own) are
//      on the disk before the partial files they were made from go, then recording the partial
//      files as consumed (consumed_partial_files.h) and deleting them, in list order.
// `index` is the caller's tree, used as working storage: it is empty afterwards (on every way
// out).
//
// The result is byte for byte that of reading every partial file once per bucket. The records
// of a partial file go to one spill file per bucket ("$$SPILL$$." + bucket character in the
// index directory, for the second half of the list followed by "2": the two halves are read side
// by side, the second on a thread of its own that performs no message-pump step while the
// calling thread pumps), as the in-order walk of the file's tree meets them, and memory holds one
// bucket's words at a time besides. A partial file written from an index tree holds its words in
// word order already (the in-order walk of its tree), so a bucket whose partial files all do is
// built by merging those sorted runs (sorted_runs_bucket.h), without a tree, with its node
// records in memory up to `options.memory_limit` bytes and beyond that in the scratch file
// "$$SPILL$$.MERGE" of the index directory; a bucket with a file of any other order goes through
// `index`, the file's records in file order, a record's occurrences in one step. Spill and
// scratch files are removed on every way out.
//
// The partial files must not be letter index files of the index directory (callers list
// "IDX_TEST.*" files).
//
// Errors: a partial file that cannot be opened, ends inside a record or is malformed ends the
// consolidation before any letter index file is written; a letter index file that cannot be
// written or an old one that cannot be deleted ends it with the earlier buckets' files in place
// (each file is replaced atomically); a partial file that cannot be deleted ends it with the
// index complete and the record of the consumed files left for the next command. Running out
// of memory for a bucket throws std::bad_alloc rather than write an incomplete index. When
// partial files of both halves fail, the error of the first half is the one thrown. An
// interruption (platform/interruption.h) is taken before each partial file of the first half is
// read, while the second half is awaited (which then stops after its file in hand) and before
// each bucket is built, never once the partial files are being deleted: it leaves the partial
// files and the letter files written so far, as a killed process would, but no spill file.
bool ConsolidateIndexes(CStringTreeIndex& index, const std::vector<std::string>& partial_paths,
                        const ConsolidationOptions& options);

// Removes the spill and scratch files that a consolidation in `index_directory` left when its
// process was killed (a consolidation that ends any other way removes its own). Only for a
// caller that knows no consolidation runs there now; errors are passed over.
void RemoveSpillFiles(std::string_view index_directory);

}  // namespace store

#endif  // INDEXER_STORE_CONSOLIDATION_H_

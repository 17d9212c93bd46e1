#include "store/consolidation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/archive.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/interruption.h"
#include "platform/scope_exit.h"
#include "platform/memory.h"
#include "store/block_arena.h"
#include "store/index_file_reader.h"
#include "store/index_file_writer.h"
#include "store/letter_bucket.h"
#include "store/sorted_runs_bucket.h"
#include "store/spill_format.h"
#include "store/spill_run.h"
#include "store/word_list.h"

namespace store {
namespace {

std::string SpillFilePath(std::string_view directory, int bucket) {
  return std::string(directory) + "$$SPILL$$." + LetterBucketCharacter(bucket);
}

// The records of every partial file sorted by letter bucket: per bucket, one run per partial
// file that has words of it, in list order (spill_format.h). A partial file whose words are
// strictly increasing in its tree's order, as every file written from an index tree is, gives
// its runs in word order, which the in-order walk of the tree gives without sorting; another
// gives them in file order. Only records with at least one occurrence are kept: the others
// insert nothing.
//
// The records are kept in memory, up to a limit for all buckets together (kConsolidationMemory:
// a small dictionary's worth), checked after each partial file; beyond that, what memory holds
// goes to one spill file per bucket ("$$SPILL$$." + bucket character in the index directory,
// removed on every way out). When a bucket is built, its runs are read from its spill file one
// record after another, each run through a small buffer of its own.
class BucketSpill {
 public:
  // The runs of one bucket, ready to be built: every run in list order, with the bucket's spill
  // file open for reading while they are.
  struct Runs {
    std::vector<SpillRun> records;  // one run per partial file
    bool all_in_word_order = true;
    std::unique_ptr<platform::File> spill_file;
  };

  BucketSpill(std::string_view directory, std::size_t memory_limit)
      : directory_(directory), memory_limit_(memory_limit) {}
  BucketSpill(const BucketSpill&) = delete;
  BucketSpill& operator=(const BucketSpill&) = delete;
  ~BucketSpill() {
    for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) Remove(bucket);
  }

  // Adds the records of the partial index file `partial_path`, the `file_index`-th of the list.
  void Distribute(const std::string& partial_path, std::uint32_t file_index) {
    platform::File file = platform::File::OpenForReading(partial_path);
    IndexFileReader reader(file);
    if (!reader.ReadVersion()) return;
    by_preorder_.clear();
    in_order_.clear();
    open_.clear();
    bool in_word_order = true;
    const char* last = nullptr;
    // The in-order walk: a record comes after its lesser subtree.
    const auto visit = [&](std::uint32_t preorder) {
      const char* record = by_preorder_[preorder];
      if (record == nullptr) return;
      if (in_word_order && last != nullptr &&
          CompareWords(SpillRecordWord(last), SpillRecordWord(record)) >= 0) {
        in_word_order = false;
      }
      last = record;
      in_order_.push_back(record);
    };
    while (reader.NextRecord()) {
      const auto preorder = static_cast<std::uint32_t>(by_preorder_.size());
      if (preorder != 0) {
        if (reader.is_lesser_child()) {
          open_.push_back(preorder - 1);
        } else {
          visit(preorder - 1);
          for (std::uint64_t n = reader.subtrees_ended(); n > 0; --n) {
            visit(open_.back());
            open_.pop_back();
          }
        }
      }
      const std::string_view word = reader.word();
      const std::string_view occurrences = reader.OccurrenceRecords();
      if (occurrences.empty()) {
        by_preorder_.push_back(nullptr);
        continue;
      }
      const std::size_t size = SpillRecordSize(word.size(), occurrences.size());
      char* record = static_cast<char*>(memory_.Allocate(size));
      EncodeSpillRecord(preorder, word, occurrences, record);
      by_preorder_.push_back(record);
      memory_bytes_ += size;
      total_bytes_ += size;
      buckets_[LetterBucketOfWord(word)].bytes += size;
    }
    if (!by_preorder_.empty()) {
      visit(static_cast<std::uint32_t>(by_preorder_.size() - 1));
      while (!open_.empty()) {
        visit(open_.back());
        open_.pop_back();
      }
    }

    std::array<std::vector<const char*>, kLetterBucketCount> runs;
    const auto add = [&runs](const char* record) {
      if (record != nullptr) runs[LetterBucketOfWord(SpillRecordWord(record))].push_back(record);
    };
    if (in_word_order) {
      for (const char* record : in_order_) add(record);
    } else {
      for (const char* record : by_preorder_) add(record);
    }
    for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
      if (runs[bucket].empty()) continue;
      buckets_[bucket].in_memory.push_back(Run{file_index, in_word_order, std::move(runs[bucket])});
      if (!in_word_order) buckets_[bucket].all_in_word_order = false;
    }
    if (memory_bytes_ > memory_limit_) SpillToFiles();
  }

  // Gives back the scratch memory of Distribute, sized by the largest partial file.
  void EndDistribution() {
    std::vector<const char*>().swap(by_preorder_);
    std::vector<const char*>().swap(in_order_);
    std::vector<std::uint32_t>().swap(open_);
  }

  // The runs of `bucket`, those of its spill file first, then those in memory.
  Runs TakeRuns(int bucket) {
    Bucket& spilled = buckets_[bucket];
    Runs runs;
    runs.all_in_word_order = spilled.all_in_word_order;
    if (spilled.file) {
      spilled.file->writer.Flush();
      spilled.file->file.Close();
      runs.spill_file = std::make_unique<platform::File>(
          platform::File::OpenForReading(spilled.file->path));
      for (const SpilledRun& run : spilled.file->runs) {
        if (!run.in_word_order) runs.all_in_word_order = false;
        runs.records.push_back(SpillRun{{}, runs.spill_file.get(), run.offset, run.count});
      }
    }
    for (Run& run : spilled.in_memory) {
      if (!run.in_word_order) runs.all_in_word_order = false;
      runs.records.push_back(SpillRun{std::move(run.records), nullptr, 0, 0});
    }
    spilled.in_memory.clear();
    return runs;
  }

  // The bytes of the records distributed, of one bucket or of all.
  std::uint64_t bytes(int bucket) const { return buckets_[bucket].bytes; }
  std::uint64_t bytes() const { return total_bytes_; }

  void Remove(int bucket) noexcept {
    Bucket& spilled = buckets_[bucket];
    std::vector<Run>().swap(spilled.in_memory);
    if (!spilled.file) return;
    const std::string path = spilled.file->path;
    spilled.file.reset();  // closes the file
    try {
      platform::DeleteFile(path);
    } catch (const platform::FileError&) {
      // Nothing more can be done about a spill file that will not go away.
    }
  }

 private:
  struct Run {
    std::uint32_t file_index;
    bool in_word_order;
    std::vector<const char*> records;
  };
  // Where a run's records lie in its spill file (after the run's header).
  struct SpilledRun {
    bool in_word_order;
    std::uint64_t offset;
    std::size_t count;
  };
  struct SpillFile {
    explicit SpillFile(std::string spill_path)
        : path(std::move(spill_path)), file(platform::File::Create(path)), writer(file) {}
    std::string path;
    platform::File file;
    platform::ArchiveWriter writer;
    std::uint64_t size = 0;
    std::vector<SpilledRun> runs;
  };
  struct Bucket {
    std::vector<Run> in_memory;  // runs not yet in the spill file
    std::unique_ptr<SpillFile> file;
    bool all_in_word_order = true;
    std::uint64_t bytes = 0;  // of every record distributed
  };

  void SpillToFiles() {
    for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
      Bucket& spilled = buckets_[bucket];
      if (spilled.in_memory.empty()) continue;
      if (!spilled.file) {
        spilled.file = std::make_unique<SpillFile>(SpillFilePath(directory_, bucket));
      }
      for (const Run& run : spilled.in_memory) {
        char header[kSpillRunHeaderSize];
        EncodeInt32(static_cast<std::int32_t>(run.file_index), header);
        header[4] = run.in_word_order ? 1 : 0;
        EncodeInt32(static_cast<std::int32_t>(run.records.size()), header + 5);
        spilled.file->writer.WriteBytes(header, sizeof header);
        spilled.file->size += sizeof header;
        spilled.file->runs.push_back(
            SpilledRun{run.in_word_order, spilled.file->size, run.records.size()});
        for (const char* record : run.records) {
          const std::size_t size = SpillRecordSizeAt(record);
          spilled.file->writer.WriteBytes(record, size);
          spilled.file->size += size;
        }
      }
      spilled.in_memory.clear();
    }
    memory_.Clear();
    memory_bytes_ = 0;
  }

  std::string directory_;
  std::size_t memory_limit_;
  std::array<Bucket, kLetterBucketCount> buckets_;
  BlockArena memory_;             // the records in memory
  std::size_t memory_bytes_ = 0;  // their size, all buckets together
  std::uint64_t total_bytes_ = 0;  // of every record distributed
  // Scratch of Distribute: the file's records by pre-order number (nullptr: no occurrences),
  // in word order, and the records whose lesser subtree is being read.
  std::vector<const char*> by_preorder_;
  std::vector<const char*> in_order_;
  std::vector<std::uint32_t> open_;
};

// Builds a bucket whose runs are not all in word order in the index tree: each file's records
// in file order, one after another, as the records' pre-order numbers give it.
void InsertRuns(const BucketSpill::Runs& runs, CStringTreeIndex& index) {
  BlockArena copies;  // of the records of a run read from a spill file
  std::vector<std::pair<std::uint32_t, const char*>> in_file_order;
  for (const SpillRun& run : runs.records) {
    // A run in word order is put back into file order by its records' pre-order numbers.
    in_file_order.clear();
    copies.Clear();
    SpillRunReader reader(run);
    while (const char* record = reader.Next()) {
      if (run.file != nullptr) {
        const std::size_t size = SpillRecordSizeAt(record);
        record = static_cast<const char*>(std::memcpy(copies.Allocate(size), record, size));
      }
      in_file_order.emplace_back(DecodeSpillRecord(record).preorder, record);
    }
    if (!std::is_sorted(in_file_order.begin(), in_file_order.end())) {
      std::sort(in_file_order.begin(), in_file_order.end());
    }
    for (const auto& [preorder, record] : in_file_order) {
      const SpillRecord spilled = DecodeSpillRecord(record);
      if (index.InsertRecords(spilled.word, spilled.occurrences) == nullptr) {
        throw std::bad_alloc();
      }
    }
  }
}

// Adds the words of `index` to the word list in the order its index file holds them
// (pre-order), without copying them.
void AddWordsInFileOrder(const CStringTreeIndex& index, WordListFileWriter& word_list) {
  std::vector<const CINode*> stack;
  if (index.root() != nullptr) stack.push_back(index.root());
  while (!stack.empty()) {
    const CINode* node = stack.back();
    stack.pop_back();
    word_list.Add(node->word());
    if (node->greater() != nullptr) stack.push_back(node->greater());
    if (node->lesser() != nullptr) stack.push_back(node->lesser());
  }
}

// Writes the letter file `path` with `write`, replacing the file atomically as
// WriteIndexFile does, and tells `notice` around it.
void WriteLetterFile(const std::string& path, const LetterFileWriteNotice& notice,
                     const std::function<void(platform::ArchiveWriter&)>& write) {
  if (notice) notice(true);
  const platform::ScopeExit written([&notice] {
    if (notice) notice(false);
  });
  platform::File file = platform::File::CreateReplacing(path);
  platform::ArchiveWriter archive(file);
  write(archive);
  archive.Flush();
  file.CommitWithoutSync();
}

}  // namespace

void RemoveSpillFiles(std::string_view index_directory) {
  for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
    const std::string path = SpillFilePath(index_directory, bucket);
    try {
      if (platform::FileExists(path)) platform::DeleteFile(path);
    } catch (const platform::FileError&) {
      // Left for the next operation.
    }
  }
}

bool ConsolidateIndexes(CStringTreeIndex& index, const std::vector<std::string>& partial_paths,
                        std::string_view index_directory, std::string_view merged_filename,
                        const LetterFileWriteNotice& on_letter_file_write,
                        const ConsolidationProgress& on_progress) {
  return ConsolidateIndexes(index, partial_paths, index_directory, merged_filename,
                            on_letter_file_write, kConsolidationMemory, on_progress);
}

bool ConsolidateIndexes(CStringTreeIndex& index, const std::vector<std::string>& partial_paths,
                        std::string_view index_directory, std::string_view merged_filename,
                        const LetterFileWriteNotice& on_letter_file_write,
                        std::size_t memory_limit, const ConsolidationProgress& on_progress) {
  if (partial_paths.empty()) return false;
  if (index_directory.empty() && merged_filename.empty()) return false;

  const std::string directory(index_directory);
  // The word list is written as the letter files are, and put in place at the end: it holds
  // what WriteWordList would read back from them.
  WordListFileWriter word_list(index_directory);
  bool wrote_letter_file = false;
  {
    const platform::ScopeExit reset_index([&index] { index.Reset(); });
    // The index serves only buckets whose partial files are not in word order; what it kept
    // from the build's largest source file would only add to the peak of the largest bucket.
    index.ResetAndReleaseMemory();
    BucketSpill spill(index_directory, memory_limit);
    // The amount: each partial file's bytes once read, then each bucket's share of them (its
    // records' bytes in proportion) once built into its letter file.
    std::uint64_t partial_bytes = 0;
    for (const std::string& path : partial_paths) {
      partial_bytes += platform::FileSize(path).value_or(0);
    }
    std::uint64_t done = 0;
    const auto tell = [&] {
      if (on_progress) on_progress(std::min(done, 2 * partial_bytes), 2 * partial_bytes);
    };
    tell();
    for (std::size_t i = 0; i < partial_paths.size(); ++i) {
      platform::CheckInterruption();
      spill.Distribute(partial_paths[i], static_cast<std::uint32_t>(i));
      done += platform::FileSize(partial_paths[i]).value_or(0);
      tell();
    }
    // What parsing the partial files took and gave back goes to the system before the
    // buckets' memory is fetched.
    spill.EndDistribution();
    platform::ReturnFreeMemoryToSystem();
    done = partial_bytes;
    const std::uint64_t record_bytes = std::max<std::uint64_t>(spill.bytes(), 1);
    std::uint64_t records_built = 0;
    SortedRunsBucket merged;
    for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
      platform::CheckInterruption();
      index.Reset();
      BucketSpill::Runs runs = spill.TakeRuns(bucket);
      const bool by_merge = runs.all_in_word_order;
      if (by_merge) {
        merged.Merge(runs.records);
      } else {
        InsertRuns(runs, index);
      }
      records_built += spill.bytes(bucket);
      spill.Remove(bucket);
      done = partial_bytes + static_cast<std::uint64_t>(static_cast<double>(partial_bytes) *
                                                        static_cast<double>(records_built) /
                                                        static_cast<double>(record_bytes));
      tell();
      const std::string letter_path = directory + LetterIndexFileName(bucket);
      if (by_merge ? merged.empty() : index.IsEmpty()) {
        // A letter file of an earlier index would point into this build's source table.
        if (platform::FileExists(letter_path)) platform::DeleteFile(letter_path);
        continue;
      }
      if (by_merge) {
        WriteLetterFile(letter_path, on_letter_file_write, [&](platform::ArchiveWriter& archive) {
          merged.Write(archive, [&word_list](std::string_view word) { word_list.Add(word); });
        });
      } else {
        WriteLetterFile(letter_path, on_letter_file_write, [&](platform::ArchiveWriter& archive) {
          WriteIndex(index, archive, letter_path);
        });
        AddWordsInFileOrder(index, word_list);
      }
      wrote_letter_file = true;
    }
  }

  // From here on the partial files go: an interruption waits for the end, or the partial files
  // left would make an index of only some of them.
  // The letter files were replaced without a flush each; they reach the disk before the partial
  // files they were made from are gone, so a system crash cannot take both.
  if (wrote_letter_file) platform::SyncFileSystemOf(directory);
  for (const std::string& path : partial_paths) platform::DeleteFile(path);
  word_list.Commit();
  return true;
}

}  // namespace store

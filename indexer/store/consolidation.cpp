#include "store/consolidation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <vector>

#include "platform/archive.h"
#include "platform/directory_listing.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/interruption.h"
#include "platform/memory.h"
#include "platform/message_pump.h"
#include "platform/scope_exit.h"
#include "platform/windows_path.h"
#include "platform/worker_threads.h"
#include "store/chunked_bytes.h"
#include "store/consumed_partial_files.h"
#include "store/index_file_reader.h"
#include "store/index_file_writer.h"
#include "store/letter_bucket.h"
#include "store/sorted_runs_bucket.h"
#include "store/spill_format.h"
#include "store/spill_run.h"
#include "store/word_list.h"

namespace store {
namespace {

// The partial files are distributed in two parts, the first and the second half of the list,
// side by side; each part has its own spill files.
constexpr int kSpillParts = 2;

std::string SpillFilePath(std::string_view directory, int part, int bucket) {
  std::string path = std::string(directory) + "$$SPILL$$." + LetterBucketCharacter(bucket);
  if (part != 0) path += std::to_string(part + 1);
  return path;
}

// The scratch file of the thread numbered `worker` (0 for the calling thread).
std::string MergeFilePath(std::string_view directory, int worker) {
  std::string path = std::string(directory) + "$$SPILL$$.MERGE";
  if (worker != 0) path += std::to_string(worker + 1);
  return path;
}

// Where the words of `bucket` wait for the word list beyond what memory holds of them.
std::string WordListPartPath(std::string_view directory, int bucket) {
  return std::string(directory) + "$$SPILL$$.W" + LetterBucketCharacter(bucket);
}

// The records of every partial file sorted by letter bucket: per bucket, one run per partial
// file that has words of it, in list order (spill_format.h), each in the order of the in-order
// walk of the file's tree. For a partial file whose words are strictly increasing in its tree's
// order, as every file written from an index tree is, that is word order; for another, the
// records are put back in file order by their pre-order numbers when the bucket is built. Only
// records with at least one occurrence are kept: the others insert nothing.
//
// The records go, as the walk meets them, to one spill file per bucket (SpillFilePath, removed
// on every way out) through a buffer per bucket; the walk keeps in memory only the records
// whose lesser subtree is being read. When a bucket is built, its runs are read from its spill
// file one record after another, each run through a small buffer of its own.
class BucketSpill {
 public:
  // The runs of one bucket, ready to be built: every run in list order, with the spill files
  // open for reading while they are.
  struct Runs {
    std::vector<SpillRun> records;  // one run per partial file
    bool all_in_word_order = true;
    std::vector<std::unique_ptr<platform::File>> spill_files;
  };

  // `part` names the spill files; without `pump_messages` the partial files are read without
  // the message-pump step, as on a thread of its own.
  BucketSpill(std::string_view directory, int part, bool pump_messages)
      : directory_(directory), part_(part), pump_messages_(pump_messages) {}
  BucketSpill(const BucketSpill&) = delete;
  BucketSpill& operator=(const BucketSpill&) = delete;
  ~BucketSpill() {
    for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) Remove(bucket);
  }

  // Adds the records of the partial index file `partial_path`.
  void Distribute(const std::string& partial_path) {
    platform::File file = platform::File::OpenForReading(partial_path);
    IndexFileReader reader(file, pump_messages_);
    if (!reader.ReadVersion()) return;
    open_.clear();
    open_bytes_.clear();
    in_word_order_ = true;
    last_length_ = kNoWord;
    std::uint32_t preorder = 0;
    // The in-order walk: a record comes after its lesser subtree. A record without a lesser
    // child goes out at once; one with a lesser child waits in open_ until that subtree ends.
    while (reader.NextRecord()) {
      if (preorder != 0 && !reader.is_lesser_child()) {
        for (std::uint64_t n = reader.subtrees_ended(); n > 0; --n) EmitOpen();
      }
      const std::string_view word = reader.word();
      const std::string_view occurrences = reader.OccurrenceRecords();
      if (reader.lesser_child_follows()) {
        const std::size_t at = open_bytes_.size();
        open_.push_back(at);
        open_bytes_.resize(at + SpillRecordSize(word.size(), occurrences.size()));
        EncodeSpillRecord(preorder, word, occurrences, open_bytes_.data() + at);
      } else if (!occurrences.empty()) {
        Emit(preorder, word, occurrences, nullptr);
      }
      ++preorder;
    }
    while (!open_.empty()) EmitOpen();

    for (Bucket& bucket : buckets_) {
      if (bucket.run_count == 0) continue;
      bucket.runs.push_back(SpilledRun{in_word_order_, bucket.run_offset, bucket.run_count});
      if (!in_word_order_) bucket.all_in_word_order = false;
      bucket.run_count = 0;
    }
  }

  // Gives back the scratch memory of Distribute, sized by the deepest lesser subtrees.
  void EndDistribution() {
    std::vector<std::size_t>().swap(open_);
    std::vector<char>().swap(open_bytes_);
  }

  // Adds the runs of `bucket` to `runs`.
  void TakeRuns(int bucket, Runs& runs) {
    Bucket& spilled = buckets_[bucket];
    if (!spilled.all_in_word_order) runs.all_in_word_order = false;
    if (spilled.file) {
      spilled.file->writer.Flush();
      spilled.file->file.Close();
      runs.spill_files.push_back(
          std::make_unique<platform::File>(platform::File::OpenForReading(spilled.file->path)));
      for (const SpilledRun& run : spilled.runs) {
        runs.records.push_back(SpillRun{runs.spill_files.back().get(), run.offset, run.count});
      }
    }
  }

  // The bytes of the records distributed, of one bucket or of all.
  std::uint64_t bytes(int bucket) const { return buckets_[bucket].bytes; }
  std::uint64_t bytes() const { return total_bytes_; }

  void Remove(int bucket) noexcept {
    Bucket& spilled = buckets_[bucket];
    std::vector<SpilledRun>().swap(spilled.runs);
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
  static constexpr std::size_t kNoWord = 0xFFFF;
  static constexpr std::size_t kSpillBufferSize = std::size_t{64} << 10;

  // Where a run's records lie in its spill file.
  struct SpilledRun {
    bool in_word_order;
    std::uint64_t offset;
    std::size_t count;
  };
  struct SpillFile {
    explicit SpillFile(std::string spill_path)
        : path(std::move(spill_path)),
          file(platform::File::Create(path)),
          writer(file, kSpillBufferSize) {}
    std::string path;
    platform::File file;
    platform::ArchiveWriter writer;
  };
  struct Bucket {
    std::unique_ptr<SpillFile> file;
    std::vector<SpilledRun> runs;
    bool all_in_word_order = true;
    std::uint64_t bytes = 0;  // of every record distributed
    // The run of the partial file being distributed.
    std::uint64_t run_offset = 0;
    std::size_t run_count = 0;
  };

  // Sends the innermost record waiting in open_ to its bucket.
  void EmitOpen() {
    const std::size_t at = open_.back();
    open_.pop_back();
    const char* record = open_bytes_.data() + at;
    const SpillRecord spilled = DecodeSpillRecord(record);
    if (!spilled.occurrences.empty()) {
      Emit(spilled.preorder, spilled.word, spilled.occurrences, record);
    }
    open_bytes_.resize(at);
  }

  // Appends a record to the run of its bucket; `encoded` is the record in spill form when it
  // is at hand.
  void Emit(std::uint32_t preorder, std::string_view word, std::string_view occurrences,
            const char* encoded) {
    if (in_word_order_ && last_length_ != kNoWord &&
        CompareWords(std::string_view(last_word_, last_length_), word) >= 0) {
      in_word_order_ = false;
    }
    std::memcpy(last_word_, word.data(), word.size());
    last_length_ = word.size();

    Bucket& bucket = buckets_[LetterBucketOfWord(word)];
    if (!bucket.file) {
      bucket.file = std::make_unique<SpillFile>(
          SpillFilePath(directory_, part_, static_cast<int>(&bucket - buckets_.data())));
    }
    platform::ArchiveWriter& writer = bucket.file->writer;
    if (bucket.run_count == 0) bucket.run_offset = writer.position();
    ++bucket.run_count;
    const std::size_t size = SpillRecordSize(word.size(), occurrences.size());
    if (encoded != nullptr) {
      writer.WriteBytes(encoded, size);
    } else {
      char head[kMaxSpillRecordHeadSize];
      const char* end = EncodeSpillRecordHead(preorder, word, occurrences.size(), head);
      writer.WriteBytes(head, static_cast<std::size_t>(end - head));
      writer.WriteBytes(occurrences.data(), occurrences.size());
    }
    bucket.bytes += size;
    total_bytes_ += size;
  }

  std::string directory_;
  int part_;
  bool pump_messages_;
  std::array<Bucket, kLetterBucketCount> buckets_;
  std::uint64_t total_bytes_ = 0;  // of every record distributed
  // The walk of the partial file being distributed: the records whose lesser subtree is being
  // read (in spill form, one after another in open_bytes_, beginning where open_ says), whether
  // the records so far are in word order, and the word of the last one.
  std::vector<std::size_t> open_;
  std::vector<char> open_bytes_;
  bool in_word_order_ = true;
  char last_word_[256];
  std::size_t last_length_ = kNoWord;
};

// Builds a bucket whose runs are not all in word order in the index tree: each file's records
// in file order, one after another, as the records' pre-order numbers give it.
void InsertRuns(const BucketSpill::Runs& runs, CStringTreeIndex& index) {
  ChunkedBytes copies;                                                 // of the records of a run
  std::vector<std::pair<std::uint32_t, std::uint32_t>> in_file_order;  // pre-order, copy
  for (const SpillRun& run : runs.records) {
    // A run in the order of its tree is put back into file order by its records' pre-order
    // numbers.
    in_file_order.clear();
    copies.Clear();
    SpillRunReader reader(run);
    while (const char* record = reader.Next()) {
      const std::size_t size = SpillRecordSizeAt(record);
      std::uint32_t copy;
      std::memcpy(copies.Allocate(size, copy), record, size);
      in_file_order.emplace_back(DecodeSpillRecord(record).preorder, copy);
    }
    if (!std::is_sorted(in_file_order.begin(), in_file_order.end())) {
      std::sort(in_file_order.begin(), in_file_order.end());
    }
    for (const auto& [preorder, copy] : in_file_order) {
      const SpillRecord spilled = DecodeSpillRecord(copies.At(copy));
      if (index.InsertRecords(spilled.word, spilled.occurrences) == nullptr) {
        throw std::bad_alloc();
      }
    }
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

// How far consolidation has come, in bytes: each partial file's bytes once read, then each
// bucket's share of them (its records' bytes in proportion) once built into its letter file.
class Progress {
 public:
  Progress(const std::vector<std::string>& partial_paths, const ConsolidationProgress& tell)
      : tell_(tell) {
    for (const std::string& path : partial_paths) {
      file_bytes_.push_back(platform::FileSize(path).value_or(0));
      partial_bytes_ += file_bytes_.back();
    }
    Tell(0);
  }

  std::uint64_t file_bytes(std::size_t i) const { return file_bytes_[i]; }
  std::uint64_t partial_bytes() const { return partial_bytes_; }

  // `done` bytes of the partial files read.
  void Read(std::uint64_t done) const { Tell(done); }
  // `built` of `record_bytes` bytes of records built into letter files.
  void Built(std::uint64_t built, std::uint64_t record_bytes) const {
    Tell(partial_bytes_ + static_cast<std::uint64_t>(static_cast<double>(partial_bytes_) *
                                                     static_cast<double>(built) /
                                                     static_cast<double>(record_bytes)));
  }

 private:
  void Tell(std::uint64_t done) const {
    if (tell_) tell_(std::min(done, 2 * partial_bytes_), 2 * partial_bytes_);
  }

  const ConsolidationProgress& tell_;
  std::vector<std::uint64_t> file_bytes_;
  std::uint64_t partial_bytes_ = 0;
};

// Phase 1: distributes the partial files into `spills`. With one job on this thread alone;
// with more, in two parts side by side: this thread takes the first files up to about half of
// the bytes, another thread the rest, each into spill files of its own. A bucket's runs are the
// first part's, then the second's: list order.
void DistributePartialFiles(const std::vector<std::string>& partial_paths,
                            std::array<BucketSpill, kSpillParts>& spills, const Progress& progress,
                            int jobs) {
  // The first part: at least one file, and as many more as keep it within half of the bytes
  // while leaving the second part a file.
  std::size_t split = 1;
  for (std::uint64_t first_bytes = progress.file_bytes(0);
       split + 1 < partial_paths.size() &&
       2 * (first_bytes + progress.file_bytes(split)) <= progress.partial_bytes();
       ++split) {
    first_bytes += progress.file_bytes(split);
  }
  if (jobs <= 1) split = partial_paths.size();
  {
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> second_done{0};
    std::future<void> second;
    // Ends the second part on every way out of this block, before its spill files go.
    const platform::ScopeExit join_second([&] {
      stop = true;
      if (second.valid()) second.wait();
    });
    if (split < partial_paths.size()) {
      second = std::async(std::launch::async, [&] {
        for (std::size_t i = split; i < partial_paths.size() && !stop; ++i) {
          spills[1].Distribute(partial_paths[i]);
          second_done += progress.file_bytes(i);
        }
      });
    }
    std::uint64_t first_done = 0;
    for (std::size_t i = 0; i < split; ++i) {
      platform::CheckInterruption();
      spills[0].Distribute(partial_paths[i]);
      first_done += progress.file_bytes(i);
      progress.Read(first_done + second_done);
    }
    if (second.valid()) {
      // The window stays alive while the second part ends.
      while (second.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        platform::PumpMessages();
        platform::CheckInterruption();
        progress.Read(first_done + second_done);
      }
      second.get();  // its error, if any
    }
  }
  // What parsing the partial files took and gave back goes to the system before the buckets'
  // memory is fetched.
  for (BucketSpill& spill : spills) spill.EndDistribution();
  platform::ReturnFreeMemoryToSystem();
}

// The memory the building of a bucket whose records take `bytes` in its spill files is reckoned
// to need: its node records in memory up to the limit, 12 bytes per word (about one word per 40
// bytes of records) and a megabyte of buffers.
std::uint64_t BucketMemoryShare(std::uint64_t bytes, std::size_t memory_limit) {
  return std::min<std::uint64_t>(bytes, memory_limit) + bytes * 3 / 10 + (std::uint64_t{1} << 20);
}

// Builds `bucket` from `runs` and writes its letter file into the index directory, or, for an
// empty bucket, deletes an old one of that name (a letter file of an earlier index would point
// into this build's source table); its words go to `add_word` as they are written. `merged` and
// `index` are working storage; `notice` is told around the writing of the letter file.
void BuildBucket(int bucket, const BucketSpill::Runs& runs, std::uint64_t bucket_bytes,
                 const ConsolidationOptions& options, const std::string& scratch_path,
                 SortedRunsBucket& merged, CStringTreeIndex& index,
                 const LetterFileWriteNotice& notice,
                 const std::function<void(std::string_view)>& add_word) {
  index.Reset();
  const bool by_merge = runs.all_in_word_order;
  if (by_merge) {
    // A bucket whose records exceed the limit goes to the scratch file from its first word,
    // rather than after the limit's worth of records has been made in memory.
    merged.Merge(runs.records, bucket_bytes <= options.memory_limit ? options.memory_limit : 0,
                 scratch_path);
  } else {
    InsertRuns(runs, index);
  }
  const std::string letter_path = options.index_directory + LetterIndexFileName(bucket);
  if (by_merge ? merged.empty() : index.IsEmpty()) {
    if (platform::FileExists(letter_path)) platform::DeleteFile(letter_path);
    return;
  }
  WriteLetterFile(letter_path, notice, [&](platform::ArchiveWriter& archive) {
    if (by_merge) {
      merged.Write(archive, add_word);
    } else {
      WriteIndex(index, archive, letter_path, add_word);
    }
  });
  index.Reset();
}

// Phase 2 on this thread: builds each bucket in order from its runs (BuildBucket); the words
// go to `word_list` as they are written.
void BuildBuckets(std::array<BucketSpill, kSpillParts>& spills, const ConsolidationOptions& options,
                  CStringTreeIndex& index, WordListFileWriter& word_list,
                  const Progress& progress) {
  const std::uint64_t record_bytes =
      std::max<std::uint64_t>(spills[0].bytes() + spills[1].bytes(), 1);
  std::uint64_t records_built = 0;
  SortedRunsBucket merged;
  const auto add_word = [&word_list](std::string_view word) { word_list.Add(word); };
  for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
    platform::CheckInterruption();
    BucketSpill::Runs runs;
    for (BucketSpill& spill : spills) spill.TakeRuns(bucket, runs);
    const std::uint64_t bucket_bytes = spills[0].bytes(bucket) + spills[1].bytes(bucket);
    BuildBucket(bucket, runs, bucket_bytes, options, MergeFilePath(options.index_directory, 0),
                merged, index, options.on_letter_file_write, add_word);
    records_built += bucket_bytes;
    runs = BucketSpill::Runs();  // closes the spill files
    for (BucketSpill& spill : spills) spill.Remove(bucket);
    progress.Built(records_built, record_bytes);
  }
}

// Phase 2 on `options.jobs` threads: the buckets, the largest first, each on the first thread
// free whose share of memory (BucketMemoryShare) fits in the budget beside the buckets under way
// (or alone), each with working storage and a scratch file of its thread's own and its words in
// a word-list part of its own, which this thread adds to `word_list` in bucket order. This
// thread meanwhile pumps messages and takes interruptions; an error of a bucket ends the
// consolidation once the buckets under way have ended.
void BuildBucketsSideBySide(std::array<BucketSpill, kSpillParts>& spills,
                            const ConsolidationOptions& options, WordListFileWriter& word_list,
                            const Progress& progress) {
  const std::uint64_t record_bytes =
      std::max<std::uint64_t>(spills[0].bytes() + spills[1].bytes(), 1);
  struct Bucket {
    std::uint64_t bytes = 0;
    std::uint64_t share = 0;
    bool started = false;
    bool finished = false;
    BucketSpill::Runs runs;
    std::unique_ptr<WordListPart> words;
    std::exception_ptr error;
  };
  std::array<Bucket, kLetterBucketCount> buckets;
  std::vector<int> order;  // largest first
  std::uint64_t largest_share = 0;
  for (int b = 0; b < kLetterBucketCount; ++b) {
    buckets[b].bytes = spills[0].bytes(b) + spills[1].bytes(b);
    buckets[b].share = BucketMemoryShare(buckets[b].bytes, options.memory_limit);
    largest_share = std::max(largest_share, buckets[b].share);
    order.push_back(b);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return buckets[a].bytes > buckets[b].bytes; });
  const std::uint64_t budget = options.memory_budget != 0
                                   ? options.memory_budget
                                   : std::max(largest_share, kDefaultConsolidationBudget);

  struct Worker {
    SortedRunsBucket merged;
    CStringTreeIndex index;
  };
  std::vector<std::unique_ptr<Worker>> workers(static_cast<std::size_t>(options.jobs));
  std::uint64_t in_flight = 0;
  std::uint64_t records_built = 0;
  int next_added = 0;  // the first bucket whose words are not in the word list yet
  {
    platform::WorkerThreads threads(options.jobs);  // ended before `workers` and `buckets` go
    while (next_added < kLetterBucketCount) {
      platform::CheckInterruption();
      for (const int b : order) {
        if (threads.Idle() == 0) break;
        Bucket& bucket = buckets[b];
        if (bucket.started || (in_flight != 0 && in_flight + bucket.share > budget)) continue;
        bucket.started = true;
        in_flight += bucket.share;
        for (BucketSpill& spill : spills) spill.TakeRuns(b, bucket.runs);
        bucket.words = std::make_unique<WordListPart>(WordListPartPath(options.index_directory, b));
        threads.Post(static_cast<std::size_t>(b), [&, b](int worker) {
          Bucket& mine = buckets[b];
          try {
            std::unique_ptr<Worker>& state = workers[static_cast<std::size_t>(worker)];
            if (!state) state = std::make_unique<Worker>();
            WordListPart& words = *mine.words;
            BuildBucket(b, mine.runs, mine.bytes, options,
                        MergeFilePath(options.index_directory, worker), state->merged, state->index,
                        {}, [&words](std::string_view word) { words.Add(word); });
            state->merged.Clear();
            state->index.ResetAndReleaseMemory();
          } catch (...) {
            mine.error = std::current_exception();
          }
        });
      }
      for (const std::size_t b : threads.Finished(std::chrono::milliseconds(20))) {
        Bucket& bucket = buckets[b];
        bucket.finished = true;
        in_flight -= bucket.share;
        bucket.runs = BucketSpill::Runs();  // closes the spill files
        for (BucketSpill& spill : spills) spill.Remove(static_cast<int>(b));
        if (bucket.error) std::rethrow_exception(bucket.error);
        records_built += bucket.bytes;
        progress.Built(records_built, record_bytes);
      }
      platform::PumpMessages();
      for (; next_added < kLetterBucketCount && buckets[next_added].finished; ++next_added) {
        buckets[next_added].words->AppendTo(word_list);
        buckets[next_added].words.reset();
      }
    }
  }
}

// Phase 3: the index is complete once the word list is in place too. From here on the partial
// files go: an interruption waits for the end. The letter files and the word list were replaced
// without a flush each; they reach the disk before the partial files they were made from are
// gone, so a system crash cannot take both. The record of what was consumed is on disk before
// the first partial file goes, so that a kill while they go leaves nothing that a merge would
// take for the index (consumed_partial_files.h).
void FinishConsolidation(const std::vector<std::string>& partial_paths,
                         const std::string& index_directory, WordListFileWriter& word_list) {
  word_list.Commit();
  platform::SyncFileSystemOf(index_directory);
  RecordConsumedPartialFiles(partial_paths);
  DeleteConsumedPartialFiles(partial_paths);
}

// The partial files are what the index is made from until it is complete: they are on disk
// before the first letter file is replaced, so that after a system crash a merge finds them
// whole. One flush of the file system of each folder they are in (one folder, for every
// caller), whatever their number; the build has asked for each to be written as it was put in
// place (platform::File::CommitWithoutSync), so little is left to wait for.
void SyncPartialFiles(const std::vector<std::string>& partial_paths) {
  std::vector<std::string_view> folders;
  for (const std::string& path : partial_paths) {
    const std::string_view folder = platform::DirectoryPartOf(path);
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    folders.push_back(folder);
    platform::SyncFileSystemOf(folder);
  }
}

}  // namespace

void RemoveSpillFiles(std::string_view index_directory) {
  // Every spill and scratch file is named "$$SPILL$$." and something: one listing finds them,
  // however many parts and threads made them.
  for (const std::string& name :
       platform::ListFiles(std::string(index_directory) + "$$SPILL$$.*")) {
    try {
      platform::DeleteFile(std::string(index_directory) + name);
    } catch (const platform::FileError&) {
      // Left for the next operation.
    }
  }
}

bool ConsolidateIndexes(CStringTreeIndex& index, const std::vector<std::string>& partial_paths,
                        const ConsolidationOptions& options) {
  if (partial_paths.empty()) return false;
  // The word list is written as the letter files are, and put in place at the end: it holds
  // what WriteWordList would read back from them.
  SyncPartialFiles(partial_paths);
  WordListFileWriter word_list(options.index_directory);
  {
    const platform::ScopeExit reset_index([&index] { index.Reset(); });
    // The index serves only buckets whose partial files are not in word order; what it kept
    // from the build's largest source file would only add to the peak of the largest bucket.
    index.ResetAndReleaseMemory();
    const Progress progress(partial_paths, options.on_progress);
    std::array<BucketSpill, kSpillParts> spills{BucketSpill(options.index_directory, 0, true),
                                                BucketSpill(options.index_directory, 1, false)};
    DistributePartialFiles(partial_paths, spills, progress, options.jobs);
    if (options.jobs <= 1) {
      BuildBuckets(spills, options, index, word_list, progress);
    } else {
      // The document's busy flag stays up while the threads write letter files.
      if (options.on_letter_file_write) options.on_letter_file_write(true);
      const platform::ScopeExit written([&options] {
        if (options.on_letter_file_write) options.on_letter_file_write(false);
      });
      BuildBucketsSideBySide(spills, options, word_list, progress);
    }
  }
  FinishConsolidation(partial_paths, options.index_directory, word_list);
  return true;
}

}  // namespace store

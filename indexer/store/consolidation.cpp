#include "store/consolidation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/archive.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/interruption.h"
#include "platform/scope_exit.h"
#include "store/block_arena.h"
#include "store/index_file_reader.h"
#include "store/index_file_writer.h"
#include "store/letter_bucket.h"
#include "store/word_list.h"

namespace store {
namespace {

std::string SpillFilePath(std::string_view directory, int bucket) {
  return std::string(directory) + "$$SPILL$$." + LetterBucketCharacter(bucket);
}

// Spill records in sequence, from a byte range in memory or from a spill file read through one
// large buffer, with inline accessors: records are many and small, so the per-call cost of a
// general archive would dominate.
class SpillRecords {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

  explicit SpillRecords(std::string_view bytes)
      : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  explicit SpillRecords(platform::File& file) : file_(&file), buffer_(kBufferSize) {
    next_ = end_ = buffer_.data();
  }

  bool More() { return Available(1); }
  // The next `size` bytes (at most kBufferSize), valid until the next call.
  std::string_view Bytes(std::size_t size) {
    if (static_cast<std::size_t>(end_ - next_) < size && !Available(size)) {
      throw platform::EndOfFileError(file_ != nullptr ? file_->path() : "spill");
    }
    const char* at = next_;
    next_ += size;
    return std::string_view(at, size);
  }

 private:
  bool Available(std::size_t size) {
    while (static_cast<std::size_t>(end_ - next_) < size) {
      if (file_ == nullptr) return false;
      const std::size_t unread = static_cast<std::size_t>(end_ - next_);
      std::memmove(buffer_.data(), next_, unread);
      const std::size_t got = file_->ReadSome(buffer_.data() + unread, buffer_.size() - unread);
      next_ = buffer_.data();
      end_ = next_ + unread + got;
      if (got == 0) return false;
    }
    return true;
  }

  platform::File* file_ = nullptr;
  std::vector<char> buffer_;
  const char* next_;
  const char* end_;
};

// The records of every partial file sorted by bucket, per bucket in list order and record order.
// A spill record is the word length (1 byte, without NUL), the word, the number of its
// occurrences (4 bytes) and its 11-byte occurrence records, as in an index file. Only records
// with at least one occurrence are kept: the others insert nothing.
//
// The records are kept in memory, up to a limit for all buckets together (kConsolidationMemory:
// a small dictionary's worth); beyond that, what memory holds goes to one spill file per bucket
// ("$$SPILL$$." + bucket character in the index directory, removed on every way out), and a
// bucket's records are read back from its file first, then from memory.
class BucketSpill {
 public:
  BucketSpill(std::string_view directory, std::size_t memory_limit)
      : directory_(directory), memory_limit_(memory_limit) {}
  BucketSpill(const BucketSpill&) = delete;
  BucketSpill& operator=(const BucketSpill&) = delete;
  ~BucketSpill() {
    for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) Remove(bucket);
  }

  // Adds the records of one partial index file.
  void Distribute(const std::string& partial_path) {
    platform::File file = platform::File::OpenForReading(partial_path);
    IndexFileReader reader(file);
    if (!reader.ReadVersion()) return;
    while (reader.NextRecord()) {
      const std::string_view word = reader.word();
      const std::string_view occurrences = reader.OccurrenceRecords();
      if (occurrences.empty()) continue;
      const std::size_t size = 1 + word.size() + 4 + occurrences.size();
      char* record = static_cast<char*>(memory_.Allocate(size));
      record[0] = static_cast<char>(word.size());
      std::memcpy(record + 1, word.data(), word.size());
      EncodeInt32(static_cast<std::int32_t>(occurrences.size() / kOccurrenceRecordSize),
                  record + 1 + word.size());
      std::memcpy(record + 1 + word.size() + 4, occurrences.data(), occurrences.size());
      const int bucket = LetterBucketOfWord(word);
      buckets_[bucket].in_memory.push_back(record);
      buckets_[bucket].bytes += size;
      total_bytes_ += size;
      memory_bytes_ += size;
      if (memory_bytes_ > memory_limit_) SpillToFiles();
    }
  }

  // Inserts the bucket's records, in the order they were distributed, into `index`.
  void InsertInto(int bucket, CStringTreeIndex& index) {
    Bucket& spilled = buckets_[bucket];
    if (spilled.file) {
      spilled.file->writer.Flush();
      spilled.file->file.Close();
      platform::File file = platform::File::OpenForReading(spilled.file->path);
      SpillRecords in(file);
      InsertAll(in, index);
    }
    for (const char* record : spilled.in_memory) {
      const auto length = static_cast<unsigned char>(record[0]);
      const auto count = static_cast<std::size_t>(DecodeInt32(record + 1 + length));
      if (index.InsertRecords(std::string_view(record + 1, length),
                              std::string_view(record + 1 + length + 4,
                                               count * kOccurrenceRecordSize)) == nullptr) {
        throw std::bad_alloc();
      }
    }
  }

  // The bytes of the records distributed, of one bucket or of all.
  std::uint64_t bytes(int bucket) const { return buckets_[bucket].bytes; }
  std::uint64_t bytes() const { return total_bytes_; }

  void Remove(int bucket) noexcept {
    Bucket& spilled = buckets_[bucket];
    std::vector<const char*>().swap(spilled.in_memory);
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
  struct SpillFile {
    explicit SpillFile(std::string spill_path)
        : path(std::move(spill_path)), file(platform::File::Create(path)), writer(file) {}
    std::string path;
    platform::File file;
    platform::ArchiveWriter writer;
  };
  struct Bucket {
    std::vector<const char*> in_memory;  // records not yet in the spill file
    std::unique_ptr<SpillFile> file;
    std::uint64_t bytes = 0;  // of every record distributed
  };

  void SpillToFiles() {
    for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
      Bucket& spilled = buckets_[bucket];
      if (spilled.in_memory.empty()) continue;
      if (!spilled.file) {
        spilled.file = std::make_unique<SpillFile>(SpillFilePath(directory_, bucket));
      }
      for (const char* record : spilled.in_memory) {
        const auto length = static_cast<unsigned char>(record[0]);
        const auto count = static_cast<std::size_t>(DecodeInt32(record + 1 + length));
        spilled.file->writer.WriteBytes(record, 1 + length + 4 + count * kOccurrenceRecordSize);
      }
      spilled.in_memory.clear();
    }
    memory_.Clear();
    memory_bytes_ = 0;
  }

  static void InsertAll(SpillRecords& in, CStringTreeIndex& index) {
    // Occurrences go to the index in pieces that fit the reader's buffer.
    constexpr std::size_t kRecordsPerPiece = SpillRecords::kBufferSize / kOccurrenceRecordSize;
    char word[256];  // the reader's buffer moves on
    while (in.More()) {
      const auto length = static_cast<unsigned char>(in.Bytes(1)[0]);
      const std::string_view bytes = in.Bytes(length);
      std::copy(bytes.begin(), bytes.end(), word);
      const std::string_view text(word, length);
      auto count = static_cast<std::uint32_t>(DecodeInt32(in.Bytes(4).data()));
      while (count > 0) {
        const std::size_t piece = std::min<std::size_t>(count, kRecordsPerPiece);
        if (index.InsertRecords(text, in.Bytes(piece * kOccurrenceRecordSize)) == nullptr) {
          throw std::bad_alloc();
        }
        count -= static_cast<std::uint32_t>(piece);
      }
    }
  }

  std::string directory_;
  std::size_t memory_limit_;
  std::array<Bucket, kLetterBucketCount> buckets_;
  BlockArena memory_;             // the records in memory
  std::size_t memory_bytes_ = 0;  // their size, all buckets together
  std::uint64_t total_bytes_ = 0;  // of every record distributed
};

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

void WriteLetterFile(const CStringTreeIndex& index, const std::string& path,
                     const LetterFileWriteNotice& notice) {
  if (notice) notice(true);
  const platform::ScopeExit written([&notice] {
    if (notice) notice(false);
  });
  WriteIndexFile(index, path);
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
    index.Reset();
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
    for (const std::string& path : partial_paths) {
      platform::CheckInterruption();
      spill.Distribute(path);
      done += platform::FileSize(path).value_or(0);
      tell();
    }
    done = partial_bytes;
    const std::uint64_t record_bytes = std::max<std::uint64_t>(spill.bytes(), 1);
    std::uint64_t records_built = 0;
    for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
      platform::CheckInterruption();
      index.Reset();
      spill.InsertInto(bucket, index);
      records_built += spill.bytes(bucket);
      spill.Remove(bucket);
      done = partial_bytes + static_cast<std::uint64_t>(static_cast<double>(partial_bytes) *
                                                        static_cast<double>(records_built) /
                                                        static_cast<double>(record_bytes));
      tell();
      const std::string letter_path = directory + LetterIndexFileName(bucket);
      if (index.IsEmpty()) {
        // A letter file of an earlier index would point into this build's source table.
        if (platform::FileExists(letter_path)) platform::DeleteFile(letter_path);
        continue;
      }
      WriteLetterFile(index, letter_path, on_letter_file_write);
      wrote_letter_file = true;
      AddWordsInFileOrder(index, word_list);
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

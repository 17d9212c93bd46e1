#ifndef INDEXER_STORE_SPILL_RUN_H_
#define INDEXER_STORE_SPILL_RUN_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/archive.h"
#include "platform/file.h"
#include "store/spill_format.h"

namespace store {

// A run of spill records (spill_format.h) as consolidation holds it: `count` records one after
// another from byte `offset` of the spill file `file`, which must outlive every reader of the
// run.
struct SpillRun {
  platform::File* file = nullptr;
  std::uint64_t offset = 0;
  std::size_t count = 0;

  std::size_t size() const { return count; }
};

// Reads the records of a run one after another, through a buffer of its own (a positioned
// platform::ArchiveReader, grown to hold the largest record), so that many runs of one file can be
// read side by side with little memory, each at its own place.
//
// Errors: a spill file that ends inside the run throws platform::EndOfFileError; read errors
// are platform::FileError.
class SpillRunReader {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{32} << 10;

  explicit SpillRunReader(const SpillRun& run) : run_(&run) {
    // An empty run reads nothing and needs no file.
    if (run.count != 0) in_.emplace(*run.file, run.offset, kBufferSize);
  }
  SpillRunReader(SpillRunReader&&) = default;
  SpillRunReader& operator=(SpillRunReader&&) = default;

  // The next record, valid until the next call; nullptr after the last one.
  const char* Next();

 private:
  const SpillRun* run_;
  std::size_t next_record_ = 0;  // records handed out so far
  std::optional<platform::ArchiveReader> in_;
};

}  // namespace store

#endif  // INDEXER_STORE_SPILL_RUN_H_

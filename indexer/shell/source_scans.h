#ifndef INDEXER_SHELL_SOURCE_SCANS_H_
#define INDEXER_SHELL_SOURCE_SCANS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "building/dictionary_scanner.h"
#include "shell/document.h"

namespace shell {

// One source file of a build's phase: scanned into its partial index file.
struct SourceScanTask {
  std::string path;  // upper-cased
  std::int16_t file_id = 0;
  std::string partial_path;  // upper-cased
  std::uint64_t size = 0;    // bytes (0 when unknown): the progress window's amount, the budget
};

// What the scan of one source file gave, its partial index file in place.
struct SourceScan {
  bool wrote_partial_file = false;
  // The system's error number when the file could not be opened (it then gave no words).
  int open_error = 0;
};

// How a build scans: `jobs` source files at once (1: one after another on the calling thread,
// with the document's index tree and scanner), each on a worker thread with an index tree and a
// scanner of its own; and, with more than one, as many at once as the memory budget lets.
//
// The budget. A scan holds its whole file's words in its tree until it writes the partial file,
// about kScanMemoryPerSourceByte bytes of memory per byte of source (a dictionary of names, whose
// lines are all distinct words, takes most) and kScanMemoryPerFile besides. A file is started
// only when its share and the shares of the scans under way fit in `memory_budget` (or when no
// scan is under way: a file larger than the budget is scanned alone). Left at 0, the budget is
// the share of the largest file of the phase, or kMinimumScanBudget when that is less: the
// workers together never need much more memory than one worker scanning the largest file, so
// that the memory of a build does not grow with the number of processors.
struct ScanOptions {
  int jobs = 1;
  std::uint64_t memory_budget = 0;
};

inline constexpr std::uint64_t kScanMemoryPerSourceByte = 3;
inline constexpr std::uint64_t kScanMemoryPerFile = std::uint64_t{4} << 20;
inline constexpr std::uint64_t kMinimumScanBudget = std::uint64_t{32} << 20;

// The memory a scan of a file of `size` bytes is reckoned to need.
inline std::uint64_t ScanMemoryShare(std::uint64_t size) {
  return kScanMemoryPerSourceByte * size + kScanMemoryPerFile;
}

// The scans of one phase: every task with the scanner of `rule`, each read into an empty index
// tree, written as its partial index file when it yielded words, the tree emptied again. Their
// outcomes come back in the order of the tasks, whatever order the workers finish in, and each
// partial file is put in place just before its outcome is told, so that the files and the
// profile's entries (which the caller writes when told) appear in the order of the file IDs,
// exactly as when the files are scanned one after another: a file that ends a build (an
// error, an interruption) has the files before it written and told, and none after it.
//
// Calls, on the calling thread: `started(task)` when a task's scan begins (the progress window
// shows it); `scanned(task, scan)` in task order; the message-pump step and the interruption
// check (platform/interruption.h) at least every 20 ms while workers run. Errors of a scan (a
// file error, memory for a whole file's words that ran out: platform::FileError "cannot index
// PATH" with ENOMEM) end the run by propagating once the tasks before it have been told; so does
// an interruption, and what the workers were doing is then stopped and dropped (no partial file
// of a task not told is left, not even a temporary). The document's busy flag is 1 meanwhile.
void RunSourceScans(CIndexerDoc& document, building::LineRule rule, const ScanOptions& options,
                    const std::vector<SourceScanTask>& tasks,
                    const std::function<void(const SourceScanTask&)>& started,
                    const std::function<void(const SourceScanTask&, const SourceScan&)>& scanned);

}  // namespace shell

#endif  // INDEXER_SHELL_SOURCE_SCANS_H_

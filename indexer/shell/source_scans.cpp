#include "shell/source_scans.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/interruption.h"
#include "platform/message_pump.h"
#include "platform/worker_threads.h"
#include "shell/busy_flag.h"
#include "store/index_file_writer.h"
#include "store/index_tree.h"

namespace shell {
namespace {

// How long the calling thread waits for the workers before it pumps messages again.
constexpr std::chrono::milliseconds kPumpInterval{20};

// The scan of one source file on the calling thread, with the document's tree: reads the file
// into the tree (empty before), writes the tree as the partial index file when the file yielded
// words, and empties it. A source file that the index runs out of memory for ends it with
// platform::FileError "cannot index PATH" (ENOMEM) and no partial file, since half a file's
// words would make an index that silently lacks the rest; an interruption within the scan and a
// file error of the partial file end it too, with the tree left for the caller to empty.
SourceScan ScanOnThisThread(CIndexerDoc& document, building::LineRule rule,
                            const SourceScanTask& task) {
  document.ScanSourceFile(task.path, task.file_id, rule);
  if (document.scanner().ran_out_of_memory()) {
    throw platform::FileError(task.path, "index", ENOMEM);
  }
  SourceScan result;
  result.open_error = document.scanner().open_error();
  if (!document.index().IsEmpty()) {
    document.SaveIndexFile(task.partial_path);
    result.wrote_partial_file = true;
  }
  document.index().Reset();
  return result;
}

// A worker's own index tree and scanner.
class ScanWorker {
 public:
  explicit ScanWorker(const std::atomic<bool>& stop) { scanner_.SetStopRequest(&stop); }

  // As ScanOnThisThread, but the partial file is written into its replacement and not put in
  // place (`partial`), and the tree gives its memory back: the next file's share of the budget
  // is fetched afresh.
  SourceScan Scan(building::LineRule rule, const SourceScanTask& task,
                  std::optional<platform::File>& partial) {
    struct EmptyTree {
      store::CStringTreeIndex& index;
      ~EmptyTree() { index.ResetAndReleaseMemory(); }
    } empty_tree{index_};
    scanner_.Scan(task.path, task.file_id, rule);
    if (scanner_.ran_out_of_memory()) throw platform::FileError(task.path, "index", ENOMEM);
    SourceScan result;
    result.open_error = scanner_.open_error();
    if (!index_.IsEmpty()) {
      partial = store::WriteIndexFileUnplaced(index_, task.partial_path);
      result.wrote_partial_file = true;
    }
    return result;
  }

 private:
  store::CStringTreeIndex index_;
  building::DictionaryScanner scanner_{index_};
};

// The scans of a phase on worker threads.
class WorkerScans {
 public:
  WorkerScans(building::LineRule rule, const ScanOptions& options,
              const std::vector<SourceScanTask>& tasks)
      : rule_(rule), tasks_(tasks), slots_(tasks.size()), workers_state_(options.jobs) {
    budget_ = options.memory_budget;
    if (budget_ == 0) {
      std::uint64_t largest = 0;
      for (const SourceScanTask& task : tasks) largest = std::max(largest, task.size);
      budget_ = std::max(ScanMemoryShare(largest), kMinimumScanBudget);
    }
    workers_ = std::make_unique<platform::WorkerThreads>(options.jobs);
  }
  WorkerScans(const WorkerScans&) = delete;
  WorkerScans& operator=(const WorkerScans&) = delete;
  ~WorkerScans() {
    stop_ = true;      // the scans under way stop at their next piece
    workers_.reset();  // and are waited for; the partial files not put in place go with slots_
  }

  void Run(const std::function<void(const SourceScanTask&)>& started,
           const std::function<void(const SourceScanTask&, const SourceScan&)>& scanned) {
    std::size_t next_told = 0;
    while (next_told < tasks_.size()) {
      platform::CheckInterruption();
      StartWhatFits(started);
      for (const std::size_t ticket : workers_->Finished(kPumpInterval)) {
        slots_[ticket].finished = true;
        in_flight_ -= ScanMemoryShare(tasks_[ticket].size);
      }
      platform::PumpMessages();
      for (; next_told < tasks_.size() && slots_[next_told].finished; ++next_told) {
        Slot& slot = slots_[next_told];
        if (slot.error) std::rethrow_exception(slot.error);
        if (slot.partial) slot.partial->CommitWithoutSync();
        slot.partial.reset();
        scanned(tasks_[next_told], slot.scan);
      }
    }
  }

 private:
  struct Slot {
    bool started = false;
    bool finished = false;
    SourceScan scan;
    std::optional<platform::File> partial;  // written, not yet in place
    std::exception_ptr error;
  };

  // Starts, on the idle workers, the first tasks not started whose shares fit in the budget.
  void StartWhatFits(const std::function<void(const SourceScanTask&)>& started) {
    for (std::size_t i = first_unstarted_; i < tasks_.size() && workers_->Idle() > 0; ++i) {
      if (slots_[i].started) continue;
      const std::uint64_t share = ScanMemoryShare(tasks_[i].size);
      if (in_flight_ != 0 && in_flight_ + share > budget_) continue;
      slots_[i].started = true;
      in_flight_ += share;
      started(tasks_[i]);
      workers_->Post(i, [this, i](int worker) { RunTask(worker, i); });
    }
    while (first_unstarted_ < tasks_.size() && slots_[first_unstarted_].started) ++first_unstarted_;
  }

  // On worker `worker`: the scan of task `i`, whose outcome or error goes to its slot.
  void RunTask(int worker, std::size_t i) {
    Slot& slot = slots_[i];
    try {
      std::unique_ptr<ScanWorker>& state = workers_state_[static_cast<std::size_t>(worker)];
      if (!state) state = std::make_unique<ScanWorker>(stop_);
      slot.scan = state->Scan(rule_, tasks_[i], slot.partial);
    } catch (...) {
      slot.partial.reset();
      slot.error = std::current_exception();
    }
  }

  building::LineRule rule_;
  const std::vector<SourceScanTask>& tasks_;
  std::atomic<bool> stop_{false};
  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<ScanWorker>> workers_state_;  // one per worker, made on its thread
  std::uint64_t budget_ = 0;
  std::uint64_t in_flight_ = 0;  // the shares of the scans under way
  std::size_t first_unstarted_ = 0;
  std::unique_ptr<platform::WorkerThreads> workers_;  // last: its threads end first
};

}  // namespace

void RunSourceScans(CIndexerDoc& document, building::LineRule rule, const ScanOptions& options,
                    const std::vector<SourceScanTask>& tasks,
                    const std::function<void(const SourceScanTask&)>& started,
                    const std::function<void(const SourceScanTask&, const SourceScan&)>& scanned) {
  if (options.jobs <= 1 || tasks.size() <= 1) {
    for (const SourceScanTask& task : tasks) {
      started(task);
      platform::CheckInterruption();
      scanned(task, ScanOnThisThread(document, rule, task));
    }
    return;
  }
  ScopedBusyFlag busy(document.busy_flag());
  WorkerScans scans(rule, options, tasks);
  scans.Run(started, scanned);
}

}  // namespace shell

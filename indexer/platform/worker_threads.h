#ifndef INDEXER_PLATFORM_WORKER_THREADS_H_
#define INDEXER_PLATFORM_WORKER_THREADS_H_

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Threads that work for the thread that owns them, the user-interface thread of a command: it
// hands them tasks and collects what has finished while it keeps its window alive (it waits at
// most a given time, then pumps messages and waits again). A task is a function of the number
// (0 .. count - 1) of the thread that runs it, so that a task can use state of its thread's own
// (a worker's index tree). Tasks start in the order given, each on the first thread free; a task
// catches its own errors (an exception that leaves a task ends the program). The message-pump
// step does nothing on these threads (message_pump.h).
//
// The heap of the C library gives a thread that allocates an arena of its own, which keeps what
// it has fetched; the first WorkerThreads of a process limits the heap to one arena shared by all
// threads (the big allocations of a build are mapped apart from the heap, the small ones rare),
// so that threads add no memory of their own beyond their stacks. It also fixes the size from
// which an allocation is mapped apart at 1 MiB: the C library otherwise raises that size each
// time a mapped block is freed, after which the 2 MiB blocks of index trees come from the heap,
// where those of two workers interleave and what one frees is not given back while the other's
// lie above it (a build of the generic corpus peaked 4 MiB higher on two workers than on one).
//
// Destruction waits for the tasks under way; tasks not yet started are dropped. A task may ask
// whether it should stop (StopRequested, set by RequestStop and by destruction).
class WorkerThreads {
 public:
  using Task = std::function<void(int worker)>;

  explicit WorkerThreads(int count);
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads();

  int count() const { return static_cast<int>(threads_.size()); }
  // Threads without a task, less the tasks waiting for one.
  int Idle() const;

  // Queues `task`; `ticket` names it among those Finished returns.
  void Post(std::size_t ticket, Task task);

  // Waits until a task has finished that Finished has not returned yet, or until `timeout` has
  // passed, and returns the tickets of every such task, in the order they finished. What a task
  // wrote before it finished is visible to the caller once its ticket is returned.
  std::vector<std::size_t> Finished(std::chrono::milliseconds timeout);

  // Asks the tasks to stop early: StopRequested() is true from now on.
  void RequestStop();
  bool StopRequested() const;

 private:
  void Run(int worker);

  mutable std::mutex mutex_;
  std::condition_variable work_;      // a task was posted, or the threads are to end
  std::condition_variable finished_;  // a task finished
  std::deque<std::pair<std::size_t, Task>> queue_;
  std::vector<std::size_t> done_;
  int busy_ = 0;
  bool ending_ = false;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// The number of threads a command may use by default: the processors this process may run on,
// at least 1.
int ProcessorCount();

}  // namespace platform

#endif  // INDEXER_PLATFORM_WORKER_THREADS_H_

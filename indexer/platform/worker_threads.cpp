#include "platform/worker_threads.h"

#include <malloc.h>
#include <sched.h>

namespace platform {
namespace {

// One heap arena for the whole process, and a fixed size from which allocations are mapped
// apart (worker_threads.h), set once before the first worker thread starts.
void ShareOneHeapArena() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef M_ARENA_MAX
    ::mallopt(M_ARENA_MAX, 1);
#endif
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
  });
}

}  // namespace

WorkerThreads::WorkerThreads(int count) {
  ShareOneHeapArena();
  threads_.reserve(static_cast<std::size_t>(count));
  for (int worker = 0; worker < count; ++worker) {
    threads_.emplace_back([this, worker] { Run(worker); });
  }
}

WorkerThreads::~WorkerThreads() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    stop_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

int WorkerThreads::Idle() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return count() - busy_ - static_cast<int>(queue_.size());
}

void WorkerThreads::Post(std::size_t ticket, Task task) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.emplace_back(ticket, std::move(task));
  }
  work_.notify_one();
}

std::vector<std::size_t> WorkerThreads::Finished(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait_for(lock, timeout, [this] { return !done_.empty(); });
  std::vector<std::size_t> done;
  done.swap(done_);
  return done;
}

void WorkerThreads::RequestStop() {
  const std::lock_guard<std::mutex> lock(mutex_);
  stop_ = true;
}

bool WorkerThreads::StopRequested() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stop_;
}

void WorkerThreads::Run(int worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (ending_) return;
    std::pair<std::size_t, Task> next = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    next.second(worker);
    next.second = nullptr;  // whatever the task holds goes before it counts as finished
    lock.lock();
    --busy_;
    done_.push_back(next.first);
    finished_.notify_all();
  }
}

int ProcessorCount() {
  // The processors this process may run on (taskset, a container's share), else the system's.
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int>(count);
}

}  // namespace platform

#include "test_support/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace testing_support {
namespace {

enum Mode : int { kSucceed, kFailNext, kFailAll };
std::atomic<int> mode{kSucceed};

}  // namespace

void FailAllocations() { mode.store(kFailAll, std::memory_order_relaxed); }
void FailNextAllocation() { mode.store(kFailNext, std::memory_order_relaxed); }
void AllowAllocations() { mode.store(kSucceed, std::memory_order_relaxed); }
bool AllocationFailureArmed() { return mode.load(std::memory_order_relaxed) != kSucceed; }

}  // namespace testing_support

// Memory from this operator new is the C library's, and goes back there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  using testing_support::mode;
  int armed = mode.load(std::memory_order_relaxed);
  if (armed == testing_support::kFailAll) throw std::bad_alloc();
  if (armed == testing_support::kFailNext &&
      mode.compare_exchange_strong(armed, testing_support::kSucceed, std::memory_order_relaxed)) {
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The form that returns null instead of throwing (std::stable_sort's temporary buffer uses it)
// is replaced too, so that its memory is the C library's as well.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

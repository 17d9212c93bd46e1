#ifndef INDEXER_PLATFORM_MEMORY_H_
#define INDEXER_PLATFORM_MEMORY_H_

#include <cstddef>

namespace platform {

// The size and alignment of a large page: big tables aligned to it can be backed by large pages.
inline constexpr std::size_t kLargePageSize = std::size_t{2} << 20;

// Asks the system to back [memory, memory + size) with large pages where it can (on Linux,
// transparent huge pages): one page fault instead of hundreds when a big table is first
// touched. A hint only; nothing depends on its effect.
void AdviseLargePages(void* memory, std::size_t size);

// Memory of its own from the operating system, not from the heap: `size` bytes (a multiple of
// kLargePageSize), aligned to kLargePageSize and advised for large pages, zero at first touch.
// Given back at once by UnmapLargePages, so that big blocks freed and fetched again do not
// leave the heap full of holes they no longer fit. Throws std::bad_alloc.
void* MapLargePages(std::size_t size);
void UnmapLargePages(void* memory, std::size_t size) noexcept;

// Asks the processor to fetch the cache line of `address` for reading soon; a hint only, which
// never faults (nullptr is fine). Written as an instruction of its own on x86: GCC 12 drops
// __builtin_prefetch where the address needs a load or a condition, which is where it matters.
inline void PrefetchForRead(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
  __builtin_prefetch(address);
#endif
}

// Hands free heap memory back to the operating system (the run-time library's heap-shrink
// call), as a build does before consolidation. Nothing depends on its effect.
void ReturnFreeMemoryToSystem();

}  // namespace platform

#endif  // INDEXER_PLATFORM_MEMORY_H_

/*
 * Allocates and frees table buffers: a size below one large page comes from the heap, anything
 * larger is mapped as large pages rounded up to whole pages.
 */
#include "store/table_array.h"

#include <new>

#include "platform/memory.h"

namespace store {
namespace {

std::size_t RoundedToLargePages(std::size_t size) {
  // Rounds up to a multiple by masking; with a 2 MiB page size, 3 MiB becomes 4 MiB.
  return (size + platform::kLargePageSize - 1) & ~(platform::kLargePageSize - 1);
}

}  // namespace

void* AllocateTableMemory(std::size_t size) {
  if (size < platform::kLargePageSize) return ::operator new(size);
  return platform::MapLargePages(RoundedToLargePages(size));
}

void FreeTableMemory(void* memory, std::size_t size) noexcept {
  if (size < platform::kLargePageSize) {
    ::operator delete(memory);
  } else {
    // Rounds exactly as allocation did, so the whole mapping is released.
    platform::UnmapLargePages(memory, RoundedToLargePages(size));
  }
}

}  // namespace store

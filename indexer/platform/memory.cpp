#include "platform/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace platform {

void ReturnFreeMemoryToSystem() { ::malloc_trim(0); }

void* MapLargePages(std::size_t size) {
  // One large page more than asked, so that an aligned start lies within; the rest goes back.
  const std::size_t mapped = size + kLargePageSize;
  void* memory =
      ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t aligned = (start + kLargePageSize - 1) & ~std::uintptr_t{kLargePageSize - 1};
  if (aligned > start) ::munmap(memory, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + size) {
    ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  }
  AdviseLargePages(reinterpret_cast<void*>(aligned), size);
  return reinterpret_cast<void*>(aligned);
}

void UnmapLargePages(void* memory, std::size_t size) noexcept { ::munmap(memory, size); }

void AdviseLargePages(void* memory, std::size_t size) {
#ifdef MADV_HUGEPAGE
  ::madvise(memory, size, MADV_HUGEPAGE);  // a refusal changes nothing but speed
#else
  (void)memory;
  (void)size;
#endif
}

}  // namespace platform

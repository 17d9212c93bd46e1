/*
 * Carves pieces out of large-page blocks. The inline Allocate bumps next_ within [next_, end_).
 * AllocateFromNextBlock moves on to the following kept block, maps a new one, or takes a heap
 * piece for an oversized request. Clear rewinds to the first block and trims the list to
 * kKeptBlocks. The table functions choose heap or mapped memory by size, so a free must be given
 * the same size as its allocation.
 */
#include "store/block_arena.h"

#include <new>
#include <utility>

#include "platform/memory.h"

namespace store {
namespace {

// Makes room for one more element, so that a push_back right after cannot throw.
void ReserveOneMore(std::vector<char*>& pointers) {
  // Reserving before the push_back means a failing reserve throws while nothing is allocated yet,
  // so a new block or piece is never lost to a throwing push_back.
  if (pointers.size() == pointers.capacity()) pointers.reserve(2 * pointers.size() + 4);
}

char* NewBlock() { return static_cast<char*>(platform::MapLargePages(BlockArena::kBlockSize)); }

void DeleteBlock(char* block) noexcept { platform::UnmapLargePages(block, BlockArena::kBlockSize); }

}  // namespace

BlockArena::BlockArena(BlockArena&& other) noexcept
    : blocks_(std::move(other.blocks_)),
      oversized_(std::move(other.oversized_)),
      current_(std::exchange(other.current_, 0)),
      next_(std::exchange(other.next_, nullptr)),
      end_(std::exchange(other.end_, nullptr)) {
  // The moved-from vectors are cleared so that the source's destructor frees nothing the target
  // now owns.
  other.blocks_.clear();
  other.oversized_.clear();
}

BlockArena& BlockArena::operator=(BlockArena&& other) noexcept {
  if (this != &other) {
    ReleaseAll();
    blocks_ = std::move(other.blocks_);
    oversized_ = std::move(other.oversized_);
    current_ = std::exchange(other.current_, 0);
    next_ = std::exchange(other.next_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    other.blocks_.clear();
    other.oversized_.clear();
  }
  return *this;
}

BlockArena::~BlockArena() { ReleaseAll(); }

void BlockArena::ReleaseAll() noexcept {
  for (char* block : blocks_) DeleteBlock(block);
  for (char* piece : oversized_) ::operator delete(piece);
  blocks_.clear();
  oversized_.clear();
  current_ = 0;
  next_ = end_ = nullptr;
}

void* BlockArena::AllocateFromNextBlock(std::size_t size) {
  if (size > kBlockSize) {
    ReserveOneMore(oversized_);
    char* piece = static_cast<char*>(::operator new(size));
    oversized_.push_back(piece);
    return piece;
  }
  // After Clear, blocks_ may hold kept blocks past current_; they are reused in order before any
  // new block is mapped.
  const std::size_t next_block = blocks_.empty() ? 0 : current_ + 1;
  if (next_block == blocks_.size()) {
    ReserveOneMore(blocks_);
    blocks_.push_back(NewBlock());
  }
  current_ = next_block;
  next_ = blocks_[current_];
  end_ = next_ + kBlockSize;
  void* piece = next_;
  next_ += size;
  return piece;
}

void BlockArena::Clear() {
  for (char* piece : oversized_) ::operator delete(piece);
  oversized_.clear();
  while (blocks_.size() > kKeptBlocks) {
    DeleteBlock(blocks_.back());
    blocks_.pop_back();
  }
  current_ = 0;
  next_ = blocks_.empty() ? nullptr : blocks_.front();
  end_ = blocks_.empty() ? nullptr : next_ + kBlockSize;
}

std::size_t RoundedToLargePages(std::size_t size) {
  // The mask works because the page size is a power of two (2 MiB, as chunked_bytes asserts): a 3
  // MiB table rounds up to 4 MiB.
  return (size + platform::kLargePageSize - 1) & ~(platform::kLargePageSize - 1);
}

void* AllocateTableMemory(std::size_t size) {
  if (size < platform::kLargePageSize) return ::operator new(size);
  return platform::MapLargePages(RoundedToLargePages(size));
}

void FreeTableMemory(void* memory, std::size_t size) noexcept {
  if (size < platform::kLargePageSize) {
    ::operator delete(memory);
  } else {
    platform::UnmapLargePages(memory, RoundedToLargePages(size));
  }
}

}  // namespace store

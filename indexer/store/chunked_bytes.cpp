/*
 * Holds the slow paths behind ChunkedBytes' inline Allocate. These grow the small first chunk by
 * doubling up to kChunkSize, start a new chunk from the spares or mapped memory, and give pieces
 * larger than a chunk heap memory of their own. Each switch of chunk saves the used bytes of the
 * chunk it leaves and resets next_, room_ and next_ref_, which the inline path and ForEachChunk
 * rely on.
 */
#include "store/chunked_bytes.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/memory.h"

namespace store {
namespace {

constexpr std::size_t kFirstChunkSize = 4096;
// FreeChunk tells a mapped chunk from a heap one by its capacity alone, so only full chunks of
// exactly this size may be mapped.
static_assert(ChunkedBytes::kChunkSize == platform::kLargePageSize);

}  // namespace

void ChunkedBytes::FreeChunk(const Chunk& chunk) noexcept {
  if (chunk.own) {
    std::free(chunk.memory);
  } else if (chunk.capacity == kChunkSize) {
    platform::UnmapLargePages(chunk.memory, kChunkSize);
  } else {
    ::operator delete(chunk.memory);
  }
}

void ChunkedBytes::ReleaseAll() noexcept {
  for (const Chunk& chunk : chunks_) FreeChunk(chunk);
  for (const Chunk& chunk : spare_) FreeChunk(chunk);
  chunks_.clear();
  spare_.clear();
  current_ = 0;
  next_ = nullptr;
  room_ = 0;
  next_ref_ = 0;
}

std::size_t ChunkedBytes::UsedBytes(std::size_t chunk) const {
  // The current chunk's used count is stale while pieces are added to it, so it is read from next_
  // instead.
  if (chunk == current_ && !chunks_[chunk].own) {
    return static_cast<std::size_t>(next_ - chunks_[chunk].memory);
  }
  return chunks_[chunk].used;
}

void ChunkedBytes::ReserveChunkSlot() {
  if (chunks_.size() >= kMaxChunks) throw std::bad_alloc();
  if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 4);
}

char* ChunkedBytes::AllocateSlow(std::size_t size, std::uint32_t& ref) {
  const bool has_current =
      !chunks_.empty() && current_ == chunks_.size() - 1 && !chunks_[current_].own;
  if (size > kChunkSize) return AllocateOwn(size, ref);
  if (has_current && chunks_[current_].capacity < kChunkSize) {
    // The first chunk grows while it is small: a small tree keeps a small chunk.
    Chunk& chunk = chunks_[current_];
    const std::size_t used = static_cast<std::size_t>(next_ - chunk.memory);
    // A 4096-byte chunk with 4000 bytes used, asked for 200 more, gets bit_ceil(max(8192, 4200)) =
    // 8192.
    const std::size_t capacity =
        std::min(kChunkSize, std::bit_ceil(std::max(2 * chunk.capacity, used + size)));
    char* memory = capacity == kChunkSize ? static_cast<char*>(platform::MapLargePages(kChunkSize))
                                          : static_cast<char*>(::operator new(capacity));
    std::memcpy(memory, chunk.memory, used);
    FreeChunk(chunk);
    chunk.memory = memory;
    chunk.capacity = capacity;
    next_ = memory + used;
    room_ = capacity - used;
    // If the capacity stopped at kChunkSize without room enough, this call comes back to the slow
    // path, which then starts a new chunk.
    return Allocate(size, ref);
  }
  // Done first, so that a full reference space or a failed reserve throws before any memory is
  // taken, and the push_back below cannot throw.
  ReserveChunkSlot();
  Chunk chunk;
  if (!spare_.empty()) {
    chunk = spare_.back();
    spare_.pop_back();
  } else if (chunks_.empty()) {
    // A piece of 5000 bytes as the first one gets 8192 bytes; any smaller piece gets 4096.
    const std::size_t capacity = std::max(kFirstChunkSize, std::bit_ceil(size));
    chunk = Chunk{static_cast<char*>(capacity == kChunkSize ? platform::MapLargePages(kChunkSize)
                                                            : ::operator new(capacity)),
                  capacity, 0, false};
  } else {
    chunk = Chunk{static_cast<char*>(platform::MapLargePages(kChunkSize)), kChunkSize, 0, false};
  }
  if (has_current)
    chunks_[current_].used = static_cast<std::size_t>(next_ - chunks_[current_].memory);
  chunks_.push_back(chunk);
  current_ = chunks_.size() - 1;
  next_ = chunk.memory;
  room_ = chunk.capacity;
  next_ref_ = static_cast<std::uint32_t>(current_ << kChunkBits);
  // A reused spare may be the small first chunk; being current now, it grows through the branch
  // above.
  if (size > room_) return AllocateSlow(size, ref);  // a small spare chunk grows first
  return Allocate(size, ref);
}

char* ChunkedBytes::AllocateOwn(std::size_t size, std::uint32_t& ref) {
  const bool has_current =
      !chunks_.empty() && current_ == chunks_.size() - 1 && !chunks_[current_].own;
  ReserveChunkSlot();
  char* memory = static_cast<char*>(std::malloc(size));
  if (memory == nullptr) throw std::bad_alloc();
  if (has_current)
    chunks_[current_].used = static_cast<std::size_t>(next_ - chunks_[current_].memory);
  chunks_.push_back(Chunk{memory, size, size, true});
  // Later pieces go to a chunk after this one, so that references keep rising.
  current_ = chunks_.size() - 1;
  next_ = nullptr;
  room_ = 0;
  ref = static_cast<std::uint32_t>(current_ << kChunkBits);
  next_ref_ = ref;
  return memory;
}

void ChunkedBytes::Resize(std::uint32_t ref, std::size_t size) {
  Chunk& chunk = chunks_[ref >> kChunkBits];
  // On failure, realloc leaves the old block in place, so the chunk is unchanged when bad_alloc is
  // thrown.
  char* memory = static_cast<char*>(std::realloc(chunk.memory, size));
  if (memory == nullptr) throw std::bad_alloc();
  chunk.memory = memory;
  chunk.capacity = size;
  chunk.used = size;
}

void ChunkedBytes::Clear() {
  std::vector<Chunk> chunks;
  chunks.swap(chunks_);
  // The first chunks are kept: the first one may be small, and is the first one again.
  for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
    if (it->own) {
      FreeChunk(*it);
    } else {
      spare_.push_back(*it);
    }
  }
  // Pushed in reverse, the first chunk lies at the back of spare_, where AllocateSlow takes spares
  // from; trimming at the front drops the later chunks.
  while (spare_.size() > kKeptChunks) {
    FreeChunk(spare_.front());
    spare_.erase(spare_.begin());
  }
  chunks_.swap(chunks);
  chunks_.clear();
  current_ = 0;
  next_ = nullptr;
  room_ = 0;
  next_ref_ = 0;
}

}  // namespace store

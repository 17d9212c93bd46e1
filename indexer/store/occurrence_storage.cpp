/*
 * Stores the site steps of each repeated word in a piece whose 12-byte header holds its last site,
 * used bytes and usable bytes. Append encodes the step, Reserve grows the piece first so that a
 * throw changes nothing, then AppendReserved writes the step and updates the header. Pieces up to
 * kMaxSharedSize reuse free pieces of their size before new chunk memory; larger pieces are
 * resized in their own chunk.
 */
#include "store/occurrence_storage.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

namespace store {
namespace {

std::size_t ClassOf(std::size_t size) {
  // Sizes are powers of two from 16, so 16 is class 0, 64 is class 2 and 1 MiB is class 16.
  return static_cast<std::size_t>(std::countr_zero(size)) - 4;  // size is 16 << class
}

void Store32(char* at, std::uint32_t value) { std::memcpy(at, &value, 4); }

std::uint32_t Load32(const char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

}  // namespace

char* OccurrenceStreams::Take(std::size_t size, std::uint32_t& ref) {
  if (size > kMaxSharedSize) return streams_.AllocateOwn(size, ref);
  std::uint32_t& free = free_[ClassOf(size)];
  if (free != kNone) {
    ref = free;
    char* piece = streams_.At(ref);
    // A free piece's first four bytes link to the next free piece.
    free = Load32(piece);
    return piece;
  }
  return streams_.Allocate(size, ref);
}

void OccurrenceStreams::Recycle(std::uint32_t ref, std::size_t size) noexcept {
  std::uint32_t& free = free_[ClassOf(size)];
  Store32(streams_.At(ref), free);
  free = ref;
}

void OccurrenceStreams::Reserve(std::uint32_t& stream, std::uint32_t last_site, std::size_t more) {
  if (more > std::numeric_limits<std::uint32_t>::max() / 4) throw std::bad_alloc();
  if (stream == kNone) {
    // A first step of 1 byte needs 13 bytes, which round up to 16, leaving 4 usable bytes.
    const std::size_t size = std::max(kSmallestSize, std::bit_ceil(kHeaderSize + more));
    std::uint32_t ref;
    char* piece = Take(size, ref);
    Store32(piece, last_site);
    Store32(piece + 4, 0);
    Store32(piece + 8, static_cast<std::uint32_t>(size - kHeaderSize));
    stream = ref;
    return;
  }
  char* piece = streams_.At(stream);
  const std::uint32_t used = Load32(piece + 4);
  const std::uint32_t usable = Load32(piece + 8);
  if (used + more <= usable) return;
  const std::size_t old_size = usable + kHeaderSize;
  if (old_size + more > std::numeric_limits<std::uint32_t>::max() / 4) throw std::bad_alloc();
  // At least doubling: a 16-byte piece with 4 bytes used that needs 2 more grows to 32 bytes.
  const std::size_t size = std::max(2 * old_size, std::bit_ceil(kHeaderSize + used + more));
  if (old_size > kMaxSharedSize) {
    streams_.Resize(stream, size);  // its own chunk: the heap may grow it in place
    piece = streams_.At(stream);
  } else {
    std::uint32_t ref;
    char* grown = Take(size, ref);
    piece = streams_.At(stream);  // the chunks may have moved
    std::memcpy(grown, piece, kHeaderSize + used);
    // The piece is recycled only after the copy, because Recycle overwrites its first four bytes.
    Recycle(stream, old_size);
    stream = ref;
    piece = grown;
  }
  Store32(piece + 8, static_cast<std::uint32_t>(size - kHeaderSize));
}

void OccurrenceStreams::AppendReserved(std::uint32_t stream, std::uint32_t site, const char* step,
                                       std::size_t step_size) {
  char* piece = streams_.At(stream);
  const std::uint32_t used = Load32(piece + 4);
  std::memcpy(piece + kHeaderSize + used, step, step_size);
  Store32(piece, site);
  Store32(piece + 4, static_cast<std::uint32_t>(used + step_size));
}

void OccurrenceStreams::Append(std::uint32_t& stream, std::uint32_t last_site, std::uint32_t site) {
  char step[kMaxSiteStepSize];
  const std::size_t step_size = EncodeSiteStep(site - last_site, step);
  Reserve(stream, last_site, step_size);
  AppendReserved(stream, site, step, step_size);
}

}  // namespace store

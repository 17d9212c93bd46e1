#ifndef INDEXER_STORE_CHUNKED_BYTES_H_
#define INDEXER_STORE_CHUNKED_BYTES_H_

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace store {

// Byte storage for many small pieces that go together (the word records, occurrence streams and
// occurrence sites of one index tree; the words of a merged bucket and the copied records of a
// run in consolidation), addressed by 32-bit references instead of pointers, so that whatever
// points at a piece costs four bytes. A reference is a chunk number and an offset in it;
// pieces never straddle chunks, and pieces handed out one after another get rising
// references. Nothing is freed piece by piece: Clear() makes all of it available again and
// keeps the first kKeptChunks chunks for the next filling (the next source file of a build).
//
// The first chunk grows from a few kilobytes, with the heap's memory, so that small trees stay
// small; full chunks of kChunkSize bytes are mapped from the system apart from the heap
// (platform/memory.h) and given back to it when freed. A piece larger than a chunk gets a
// chunk of its own from the heap, which Resize() can grow in place and Clear() gives back.
// Neither copyable nor movable.
class ChunkedBytes {
 public:
  static constexpr unsigned kChunkBits = 21;
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;
  // One chunk number fewer than 32-bit references could hold, so that kNone is no reference.
  static constexpr std::size_t kMaxChunks = (std::size_t{1} << (32 - kChunkBits)) - 1;
  static constexpr std::size_t kKeptChunks = 2;
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;  // a reference no piece ever has

  ChunkedBytes() = default;
  ChunkedBytes(const ChunkedBytes&) = delete;
  ChunkedBytes& operator=(const ChunkedBytes&) = delete;
  ~ChunkedBytes() { ReleaseAll(); }

  // `size` bytes (no alignment) and their reference in `ref`. Throws std::bad_alloc, and then
  // nothing has changed.
  char* Allocate(std::size_t size, std::uint32_t& ref) {
    if (size <= room_) {
      char* piece = next_;
      ref = next_ref_;
      next_ += size;
      next_ref_ += static_cast<std::uint32_t>(size);
      room_ -= size;
      return piece;
    }
    return AllocateSlow(size, ref);
  }

  char* At(std::uint32_t ref) const {
    return chunks_[ref >> kChunkBits].memory + (ref & (kChunkSize - 1));
  }

  // `size` bytes in a chunk of their own, which Resize() can grow; as Allocate.
  char* AllocateOwn(std::size_t size, std::uint32_t& ref);

  // Gives the piece `ref`, which AllocateOwn made (or Allocate, larger than kChunkSize), `size`
  // bytes, keeping its contents up to the smaller size; its reference stays. Throws std::bad_alloc,
  // and then the piece is as it was.
  void Resize(std::uint32_t ref, std::size_t size);

  // Forgets every piece handed out; up to kKeptChunks chunks stay for reuse.
  void Clear();
  // Forgets every piece and gives all memory back.
  void Release() { ReleaseAll(); }

  // Calls `visit(ref, memory, used_bytes)` for each chunk in order of its references (`ref`:
  // that of its first byte), for a walk over pieces that were handed out one after another and
  // describe their own sizes.
  template <typename Visit>
  void ForEachChunk(Visit visit) const {
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
      visit(static_cast<std::uint32_t>(i << kChunkBits),
            static_cast<const char*>(chunks_[i].memory), UsedBytes(i));
    }
  }

 private:
  struct Chunk {
    char* memory;
    std::size_t capacity;  // bytes usable: kChunkSize, less while the first chunk grows
    std::size_t used;      // bytes handed out, once the chunk is left behind
    bool own;              // a single piece larger than kChunkSize, from the heap
  };

  char* AllocateSlow(std::size_t size, std::uint32_t& ref);
  std::size_t UsedBytes(std::size_t chunk) const;
  static void FreeChunk(const Chunk& chunk) noexcept;
  void ReleaseAll() noexcept;
  void ReserveChunkSlot();

  std::vector<Chunk> chunks_;  // in use, in order of their references
  std::vector<Chunk> spare_;   // kept by Clear() for reuse
  // The chunk [next_, next_ + room_) lies in: the last of chunks_, unless a piece of its own
  // came after it (then room_ is 0).
  std::size_t current_ = 0;
  char* next_ = nullptr;
  std::size_t room_ = 0;
  std::uint32_t next_ref_ = 0;
};

// Records of one size, kRecordSize bytes, in ChunkedBytes, named by references that tell their
// chunk and their place in it without a table or a division: the chunk number above kPlaceBits
// bits, the record's place in its chunk below. References rise in the order records are added,
// mostly by one (by more from the last record of a chunk to the first of the next). Records are
// only added, and all of them are discarded together (Clear). What Add() returns stays valid
// until the next Add() (the first chunk moves as it grows); At() of a reference, until the
// records are discarded.
template <std::size_t kRecordSize>
class ChunkedRecords {
 public:
  static constexpr std::uint32_t kPerChunk =
      static_cast<std::uint32_t>(ChunkedBytes::kChunkSize / kRecordSize);
  static constexpr unsigned kPlaceBits = std::bit_width(kPerChunk - 1);
  static_assert(ChunkedBytes::kMaxChunks << kPlaceBits < ChunkedBytes::kNone);

  // Adds a record, its bytes undefined, and gives its reference in `ref`. Throws
  // std::bad_alloc, and then nothing has changed.
  char* Add(std::uint32_t& ref) {
    std::uint32_t bytes_ref;
    char* record = bytes_.Allocate(kRecordSize, bytes_ref);
    const std::uint32_t place = (bytes_ref & (ChunkedBytes::kChunkSize - 1)) / kRecordSize;
    ref = ((bytes_ref >> ChunkedBytes::kChunkBits) << kPlaceBits) | place;
    assert(At(ref) == record);
    ++count_;
    return record;
  }

  char* At(std::uint32_t ref) {
    return bytes_.At(((ref >> kPlaceBits) << ChunkedBytes::kChunkBits) |
                     ((ref & ((std::uint32_t{1} << kPlaceBits) - 1)) * kRecordSize));
  }
  const char* At(std::uint32_t ref) const { return const_cast<ChunkedRecords*>(this)->At(ref); }

  // The number of records.
  std::uint32_t size() const { return count_; }

  // Discards every record; as ChunkedBytes::Clear, some memory stays for the next filling.
  void Clear() {
    bytes_.Clear();
    count_ = 0;
  }
  // Discards every record and gives all memory back.
  void Release() {
    bytes_.Release();
    count_ = 0;
  }

 private:
  ChunkedBytes bytes_;
  std::uint32_t count_ = 0;
};

}  // namespace store

#endif  // INDEXER_STORE_CHUNKED_BYTES_H_

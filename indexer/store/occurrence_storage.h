#ifndef INDEXER_STORE_OCCURRENCE_STORAGE_H_
#define INDEXER_STORE_OCCURRENCE_STORAGE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/chunked_bytes.h"

namespace store {

// A step from one site number to a later one as a stream stores it: 7 bits a byte, low bits
// first, the top bit set on every byte but the last.
inline constexpr std::size_t kMaxSiteStepSize = 5;

inline std::size_t EncodeSiteStep(std::uint32_t step, char* at) {
  std::size_t size = 0;
  while (step >= 0x80) {
    at[size++] = static_cast<char>(step | 0x80);
    step >>= 7;
  }
  at[size++] = static_cast<char>(step);
  return size;
}

// Reads the step at `at` and returns where the next one begins.
inline const char* DecodeSiteStep(const char* at, std::uint32_t& step) {
  auto byte = static_cast<unsigned char>(*at++);
  std::uint32_t value = byte & 0x7F;
  for (unsigned shift = 7; byte & 0x80; shift += 7) {
    byte = static_cast<unsigned char>(*at++);
    value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
  }
  step = value;
  return at;
}

// The number of steps in `steps`: one per byte without the top bit.
inline std::size_t CountSiteSteps(std::string_view steps) {
  std::size_t count = 0;
  for (const char c : steps) count += (static_cast<unsigned char>(c) & 0x80) == 0;
  return count;
}

// The occurrences of words that occur more than once, for one index tree. A word keeps its
// first occurrence's site number (occurrence_sites.h) itself; each later occurrence is the
// difference of its site number from the one before, which is never 0 (the duplicate rule
// drops an occurrence at the word's last site), written as a variable-length number of 7 bits a
// byte, low bits first, the top bit set on every byte but the last (EncodeSiteStep). Such a
// stream of steps begins with a header of the word's last site number and the stream's used and
// usable bytes; it grows by doubling, its memory from chunks (chunked_bytes.h) while it is small,
// an outgrown piece waiting on a free list of its size for the next stream that grows to it; a
// stream longer than kMaxSharedSize bytes (a very common word) has a chunk of its own.
// Streams are appended to only, and all of them are discarded together (Clear).
class OccurrenceStreams {
 public:
  static constexpr std::uint32_t kNone = ChunkedBytes::kNone;

  // Appends the occurrence at site `site` to the stream `stream` of a word whose last
  // occurrence is at `last_site` (< site); for kNone (the word has had one occurrence) a stream
  // is begun and `stream` set to it. `stream` may change when the stream moves to a larger
  // piece. Throws std::bad_alloc, and then nothing has changed.
  void Append(std::uint32_t& stream, std::uint32_t last_site, std::uint32_t site);

  // Makes room in `stream` (begun for kNone, with `last_site` as the word's last site so far)
  // for `more` further bytes of steps; `stream` may change. Throws std::bad_alloc, and then
  // nothing has changed.
  void Reserve(std::uint32_t& stream, std::uint32_t last_site, std::size_t more);
  // Appends the occurrence at `site` as the step `step` (`step_size` bytes) to `stream`, which
  // has room for it.
  void AppendReserved(std::uint32_t stream, std::uint32_t site, const char* step,
                      std::size_t step_size);

  // The site of the last occurrence the stream holds.
  std::uint32_t LastSite(std::uint32_t stream) const {
    std::uint32_t site;
    std::memcpy(&site, streams_.At(stream), 4);
    return site;
  }
  // Where the stream lies, for fetching it early.
  const char* PieceAt(std::uint32_t stream) const { return streams_.At(stream); }
  // The steps the stream holds.
  std::string_view Steps(std::uint32_t stream) const {
    const char* piece = streams_.At(stream);
    std::uint32_t used;
    std::memcpy(&used, piece + 4, 4);
    return std::string_view(piece + kHeaderSize, used);
  }

  void Clear() {
    streams_.Clear();
    free_.fill(kNone);
  }
  void Release() {
    streams_.Release();
    free_.fill(kNone);
  }

 private:
  static constexpr std::size_t kHeaderSize = 12;  // last site, used bytes, usable bytes
  static constexpr std::size_t kSmallestSize = 16;
  static constexpr std::size_t kClasses = 17;  // pieces of 16 << k bytes, k < kClasses
  static constexpr std::size_t kMaxSharedSize = kSmallestSize << (kClasses - 1);  // 1 MiB

  char* Take(std::size_t size, std::uint32_t& ref);
  void Recycle(std::uint32_t ref, std::size_t size) noexcept;

  ChunkedBytes streams_;
  std::array<std::uint32_t, kClasses> free_ = Nones();  // each a chain through the pieces

  static constexpr std::array<std::uint32_t, kClasses> Nones() {
    std::array<std::uint32_t, kClasses> nones{};
    nones.fill(kNone);
    return nones;
  }
};

}  // namespace store

#endif  // INDEXER_STORE_OCCURRENCE_STORAGE_H_

#ifndef INDEXER_PLATFORM_BYTE_BUFFER_H_
#define INDEXER_PLATFORM_BYTE_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <memory>

namespace platform {

// A buffer of bytes left uninitialised, for the readers that read files into it and the
// encoders that build records in it: every byte is written before it is looked at, and a
// buffer of 64 KiB or 1 MiB that a short search fills only in part, or the megabytes of a very
// common word's record, would otherwise be cleared, and every page touched, for nothing.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::size_t size)
      : bytes_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  char& operator[](std::size_t i) { return bytes_[i]; }
  char operator[](std::size_t i) const { return bytes_[i]; }

  // Makes the buffer `size` bytes long (never shorter), keeping its first `kept` bytes.
  void Grow(std::size_t size, std::size_t kept) {
    if (size <= size_) return;
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(size);
    if (kept != 0) std::memcpy(bytes.get(), bytes_.get(), kept);
    bytes_ = std::move(bytes);
    size_ = size;
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

}  // namespace platform

#endif  // INDEXER_PLATFORM_BYTE_BUFFER_H_

#ifndef INDEXER_PLATFORM_READ_BUFFER_H_
#define INDEXER_PLATFORM_READ_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <memory>

namespace platform {

// The bytes a reader reads a file into. They are left uninitialised: every byte is read into
// before it is looked at, and a buffer of 64 KiB or 1 MiB that a short search fills only in
// part would otherwise be cleared, and every one of its pages touched, for nothing.
class ReadBuffer {
 public:
  ReadBuffer() = default;
  explicit ReadBuffer(std::size_t size)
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

#endif  // INDEXER_PLATFORM_READ_BUFFER_H_

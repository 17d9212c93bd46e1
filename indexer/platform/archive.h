#ifndef INDEXER_PLATFORM_ARCHIVE_H_
#define INDEXER_PLATFORM_ARCHIVE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_buffer.h"
#include "platform/file.h"

namespace platform {

// Reading a file front to back through one buffer, for parsers that look at the bytes in place:
// Need(n) or Fill(n) makes n unread bytes available at data(), Consume(n) moves past them. The
// buffer, allocated at the first read, grows when a caller needs more bytes at once than it
// holds (to twice its size, or more), and never shrinks. Reading beyond the end of the file
// throws EndOfFileError (Fill reports it instead); a read error throws FileError. The reader
// does not own the file; the file must outlive it. Movable, not copyable.
class ArchiveReader {
 public:
  static constexpr std::size_t kDefaultBufferSize = 1 << 16;

  // Reads `file` from its current position on, moving that position as it reads.
  explicit ArchiveReader(File& file, std::size_t buffer_size = kDefaultBufferSize);
  // Reads `file` from byte `offset` on, by positioned reads that leave the file's position as
  // it is, so that several readers of one file can read side by side, each at its own place.
  ArchiveReader(File& file, std::uint64_t offset, std::size_t buffer_size);
  ArchiveReader(ArchiveReader&&) = default;
  ArchiveReader& operator=(ArchiveReader&&) = default;
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // The unread bytes in the buffer: available() of them at data(), valid until the next Need,
  // Fill or read.
  const char* data() const { return buffer_.data() + next_; }
  std::size_t available() const { return end_ - next_; }

  // Makes at least `count` unread bytes available; false when the file ends first (the bytes
  // read up to its end are available then).
  bool Fill(std::size_t count) { return available() >= count || FillSlow(count); }
  // Fill, or EndOfFileError.
  void Need(std::size_t count) {
    if (available() < count) Refill(count);
  }
  // Moves past `count` available bytes.
  void Consume(std::size_t count) { next_ += count; }

  std::uint8_t ReadUInt8() {
    Need(1);
    return static_cast<std::uint8_t>(buffer_[next_++]);
  }
  // Little-endian.
  std::uint32_t ReadUInt32();

  // True when every byte of the file has been read.
  bool AtEnd() { return !Fill(1); }
  // Number of bytes read so far (consumed).
  std::uint64_t position() const { return consumed_ + next_; }

 private:
  bool FillSlow(std::size_t count);
  void Refill(std::size_t count);

  File* file_;
  bool positioned_;            // whether it reads by positioned reads
  std::uint64_t file_offset_;  // where the next positioned read begins
  std::size_t buffer_size_;    // the size of the buffer when it is allocated
  ByteBuffer buffer_;
  std::size_t next_ = 0;        // the first unread byte of buffer_
  std::size_t end_ = 0;         // the end of the bytes read into buffer_
  std::uint64_t consumed_ = 0;  // bytes read before buffer_[0]
};

// Sequential writing of raw bytes and little-endian integers to a file, through one large
// buffer. Flush() writes out what is buffered and must be called before the file is closed or
// committed; the destructor drops unflushed bytes silently (it runs on error paths). A write
// error throws FileError.
class ArchiveWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = 1 << 16;

  explicit ArchiveWriter(File& file, std::size_t buffer_size = kDefaultBufferSize);
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  void WriteUInt8(std::uint8_t value) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = static_cast<char>(value);
  }
  void WriteUInt16(std::uint16_t value);
  void WriteUInt32(std::uint32_t value);
  void WriteInt16(std::int16_t value) { WriteUInt16(static_cast<std::uint16_t>(value)); }
  void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
  void WriteBytes(const void* data, std::size_t size);
  void Flush();
  // Number of bytes written so far, buffered ones included.
  std::uint64_t position() const { return flushed_ + used_; }

 private:
  File& file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t flushed_ = 0;
};

}  // namespace platform

#endif  // INDEXER_PLATFORM_ARCHIVE_H_

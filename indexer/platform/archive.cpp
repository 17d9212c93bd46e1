/*
 * Implements the slow paths of the buffered reader and writer. The reader's inline Need and Fill
 * call FillSlow only when too few unread bytes remain; FillSlow moves the unread bytes to the
 * front, grows the buffer when it is full, and reads until enough bytes are there or the file
 * ends. The writer packs integers low byte first into its buffer and hands the buffer to the file
 * whenever the next value would not fit.
 */
#include "platform/archive.h"

#include <algorithm>
#include <cstring>

#include "platform/file_error.h"

namespace platform {

ArchiveReader::ArchiveReader(File& file, std::size_t buffer_size)
    : file_(&file),
      positioned_(false),
      file_offset_(0),
      buffer_size_(std::max<std::size_t>(buffer_size, 16)) {}

ArchiveReader::ArchiveReader(File& file, std::uint64_t offset, std::size_t buffer_size)
    : file_(&file),
      positioned_(true),
      file_offset_(offset),
      buffer_size_(std::max<std::size_t>(buffer_size, 16)) {}

bool ArchiveReader::FillSlow(std::size_t count) {
  // Shifting the unread bytes to the front keeps position() equal to consumed_ + next_ and frees
  // all the room at the back; with next_ 10 and end_ 16, six bytes move to 0 and consumed_ grows
  // by 10.
  if (next_ != 0) {
    std::memmove(buffer_.data(), buffer_.data() + next_, end_ - next_);
    consumed_ += next_;
    end_ -= next_;
    next_ = 0;
  }
  while (end_ < count) {
    // A new reader's buffer has size 0, so the first read allocates buffer_size_ bytes here.
    if (end_ == buffer_.size()) {
      // The buffer grows only once it is full of what the file holds, so a count read from a
      // damaged file (a length of 4 GiB) costs no more memory than twice the bytes there are.
      buffer_.Grow(std::max(buffer_size_, 2 * buffer_.size()), end_);
    }
    const std::size_t room = buffer_.size() - end_;
    const std::size_t got = positioned_
                                ? file_->ReadSomeAt(buffer_.data() + end_, room, file_offset_)
                                : file_->ReadSome(buffer_.data() + end_, room);
    // A read of zero bytes means the file has ended; the bytes read so far stay available, as Fill
    // promises.
    if (got == 0) return false;
    end_ += got;
    // The offset advances in both modes, but only positioned reads use it.
    file_offset_ += got;
  }
  return true;
}

void ArchiveReader::Refill(std::size_t count) {
  if (!FillSlow(count)) throw EndOfFileError(file_->path());
}

std::uint32_t ArchiveReader::ReadUInt32() {
  Need(4);
  const auto* p = reinterpret_cast<const unsigned char*>(data());
  next_ += 4;
  // Low byte first: the bytes 01 02 03 04 give 0x04030201.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

ArchiveWriter::ArchiveWriter(File& file, std::size_t buffer_size)
    : file_(file), buffer_(std::max<std::size_t>(buffer_size, 16)) {}

void ArchiveWriter::WriteUInt16(std::uint16_t value) {
  // The buffer is at least 16 bytes, so after Flush empties it the value always fits.
  if (buffer_.size() - used_ < 2) Flush();
  buffer_[used_++] = static_cast<char>(value & 0xff);
  buffer_[used_++] = static_cast<char>(value >> 8);
}

void ArchiveWriter::WriteUInt32(std::uint32_t value) {
  if (buffer_.size() - used_ < 4) Flush();
  for (int shift = 0; shift < 32; shift += 8) {
    buffer_[used_++] = static_cast<char>((value >> shift) & 0xff);
  }
}

void ArchiveWriter::WriteBytes(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  // A block as large as the buffer skips it; the buffered bytes go out first so the file keeps the
  // order of the writes.
  if (size >= buffer_.size()) {
    Flush();
    file_.WriteAll(bytes, size);
    flushed_ += size;
    return;
  }
  if (buffer_.size() - used_ < size) Flush();
  std::memcpy(buffer_.data() + used_, bytes, size);
  used_ += size;
}

void ArchiveWriter::Flush() {
  if (used_ == 0) return;
  file_.WriteAll(buffer_.data(), used_);
  flushed_ += used_;
  used_ = 0;
}

}  // namespace platform

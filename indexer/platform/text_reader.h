#ifndef INDEXER_PLATFORM_TEXT_READER_H_
#define INDEXER_PLATFORM_TEXT_READER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/byte_buffer.h"
#include "platform/file.h"

namespace platform {

// Text-mode reading of a source file, as the scanners and the test search read their files,
// through one large buffer:
//   - a carriage return (0x0D) is dropped and the byte after it is delivered in its place,
//     whatever that byte is (of two carriage returns in a row only the first is dropped);
//     a carriage return followed by 0x1A is dropped and the 0x1A keeps its meaning below;
//   - a byte 0x1A is never delivered: met as the first byte of a ReadLine it ends the file
//     (ReadLine returns 0, now and on every later call); met later it ends that ReadLine, and
//     the next ReadLine goes on after it.
// Bytes handed back with HandBack are delivered again first.
//
// Offsets. Every byte delivered has an offset: the position in the file of the first byte
// read for it, which is the byte itself or the carriage return dropped before it. A line read
// begins at the offset of its first byte (line_offset()); a byte handed back keeps its offset,
// so the read that delivers it again begins where it first began. For a file whose lines end
// in CR LF, a line's offset is thus where the line starts, and the offset of the next read is
// the previous one's plus its bytes plus one for each line feed; for other files (a bare line
// feed, a lone carriage return, a 0x1A within a line) it is still the byte's position, which is
// where SeekTo finds the same text again.
class TextReader {
 public:
  // Opens the file for text reading; empty when it cannot be opened (missing, a directory, no
  // permission).
  static std::optional<TextReader> TryOpen(std::string_view path);

  // Reads `file` from its start, whatever its position; the reader keeps its own place and
  // never moves the file's.
  explicit TextReader(File file);
  TextReader(TextReader&&) noexcept = default;
  TextReader& operator=(TextReader&&) noexcept = default;

  // Reads up to and including the next line feed, at most `size - 1` bytes, into `buffer`, and
  // writes a NUL after them. Returns the number of bytes stored; 0 when nothing is left. A read
  // error throws FileError.
  std::size_t ReadLine(char* buffer, std::size_t size);

  // Delivers the last `tail.size()` bytes of the last ReadLine again before anything else, in
  // their order, each with its offset. `tail` must be the end of what that ReadLine stored;
  // nothing may be handed back twice from one ReadLine.
  void HandBack(std::string_view tail);

  // The offset of the first byte the last ReadLine delivered (see above); for a ReadLine that
  // delivered nothing, where it stood.
  std::uint64_t line_offset() const { return line_offset_; }
  // The offset of the next byte to be delivered: of the first byte handed back when there is
  // one, else the position in the file after the bytes read (a 0x1A that ended a read counts).
  std::uint64_t next_offset() const;

  // True when no byte is left to deliver: nothing is handed back and the file is exhausted, or
  // ended by 0x1A, or what is left of it would deliver nothing (it begins with 0x1A, with a
  // carriage return and 0x1A, or is a lone carriage return). Meant to be asked between reads.
  bool AtEnd();

  // Positions the reader `offset` bytes from the start of the file and forgets handed-back
  // bytes and any end met before. A position within the bytes buffered last costs no read;
  // after a jump far ahead the next read asks for a few KiB rather than a whole buffer.
  void SeekTo(std::uint64_t offset);

  void Close() { file_.Close(); }
  const File& file() const { return file_; }

 private:
  // Makes at least `count` unread bytes available in the buffer, unless the file ends first;
  // returns the number available.
  std::size_t Buffer(std::size_t count);

  File file_;
  ByteBuffer buffer_;                // raw bytes of the file; [next_, end_) not yet read
  std::uint64_t buffer_offset_ = 0;  // where in the file buffer_[0] was read from
  std::size_t read_size_;            // bytes the next read asks for (it doubles up to a buffer)
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  // Bytes handed back, as a stack: the top is delivered first. Each with its offset.
  struct HandedBack {
    char byte;
    std::uint64_t offset;
  };
  std::vector<HandedBack> handed_back_;
  bool ended_ = false;  // a 0x1A ended the file
  // The last ReadLine: its offset, the offsets of the handed-back bytes it began with (in
  // delivery order), where in the file it went on reading after them, and the indexes (in
  // delivery order) of the bytes it delivered in place of a dropped carriage return. Enough to
  // give any of its bytes its offset again.
  std::uint64_t line_offset_ = 0;
  std::vector<std::uint64_t> line_handed_back_offsets_;
  std::uint64_t line_file_offset_ = 0;
  std::vector<std::size_t> line_after_carriage_return_;
  std::size_t line_length_ = 0;
};

}  // namespace platform

#endif  // INDEXER_PLATFORM_TEXT_READER_H_

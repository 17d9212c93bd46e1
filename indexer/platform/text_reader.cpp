#include "platform/text_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// The first read after a seek far from the buffered bytes.
constexpr std::size_t kSeekReadSize = 1 << 12;
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = 0x1A;

// The length of the run at the start of `text` that holds no line feed, carriage return or
// 0x1A, looked at eight bytes at a time.
std::size_t OrdinaryRun(const char* text, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  // A byte of `word` equal to the byte in every lane of `pattern` makes its lane's high bit set
  // in the result (the classic test for a zero byte, of word ^ pattern); other lanes may be
  // marked only above a marked one, so the lowest mark is exact.
  auto marks = [](std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t x = word ^ pattern;
    return (x - kOnes) & ~x & kHighs;
  };
  std::size_t run = 0;
  while (size - run >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text + run, 8);
    const std::uint64_t found = marks(word, kOnes * kLineFeed) |
                                marks(word, kOnes * kCarriageReturn) |
                                marks(word, kOnes * kEndOfText);
    if (found != 0) return run + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    run += 8;
  }
  while (run < size && text[run] != kLineFeed && text[run] != kCarriageReturn &&
         text[run] != kEndOfText) {
    ++run;
  }
  return run;
}

}  // namespace

std::optional<TextReader> TextReader::TryOpen(std::string_view path) {
  std::optional<File> file = File::TryOpenForReading(path);
  if (!file) return std::nullopt;
  return TextReader(std::move(*file));
}

TextReader::TextReader(File file)
    : file_(std::move(file)), buffer_(kBufferSize), read_size_(kBufferSize) {}

std::size_t TextReader::Buffer(std::size_t count) {
  if (end_ - next_ >= count) return end_ - next_;
  std::size_t unread = end_ - next_;
  std::memmove(buffer_.data(), buffer_.data() + next_, unread);
  buffer_offset_ += next_;
  next_ = 0;
  end_ = unread;
  while (end_ < count) {
    // Reads are positioned (the reader keeps its own place), so a seek costs no call.
    const std::size_t size = std::min(buffer_.size() - end_, std::max(read_size_, count - end_));
    std::size_t got = file_.ReadSomeAt(buffer_.data() + end_, size, buffer_offset_ + end_);
    if (got == 0) break;
    end_ += got;
    // Each further read of a line that goes on, or of text read in order, is larger.
    read_size_ = std::min(read_size_ * 2, buffer_.size());
  }
  return end_;
}

std::size_t TextReader::ReadLine(char* buffer, std::size_t size) {
  line_offset_ = next_offset();
  line_handed_back_offsets_.clear();
  line_after_carriage_return_.clear();
  line_length_ = 0;
  if (size == 0) return 0;
  const std::size_t limit = size - 1;
  std::size_t count = 0;
  while (count < limit && !handed_back_.empty()) {
    const HandedBack back = handed_back_.back();
    handed_back_.pop_back();
    line_handed_back_offsets_.push_back(back.offset);
    buffer[count++] = back.byte;
    if (back.byte == kLineFeed) {
      buffer[count] = '\0';
      line_length_ = count;
      return count;
    }
  }
  line_file_offset_ = buffer_offset_ + next_;
  while (count < limit) {
    if (ended_ || Buffer(1) == 0) break;

    // Copy the run of ordinary bytes in one go.
    const char* from = buffer_.data() + next_;
    std::size_t available = std::min(end_ - next_, limit - count);
    const std::size_t run = OrdinaryRun(from, available);
    std::memcpy(buffer + count, from, run);
    count += run;
    next_ += run;
    if (run == available) continue;

    char byte = buffer_[next_++];
    if (byte == kLineFeed) {
      buffer[count++] = byte;
      break;
    }
    if (byte == kCarriageReturn) {
      // Dropped; the byte after it is delivered in its place, whatever it is, except that
      // 0x1A keeps its meaning.
      if (Buffer(1) == 0) break;
      byte = buffer_[next_++];
      if (byte != kEndOfText) {
        line_after_carriage_return_.push_back(count);
        buffer[count++] = byte;
        if (byte == kLineFeed) break;
        continue;
      }
    }
    // 0x1A: at the start of a read it ends the file; later it ends this read only.
    if (count == 0) ended_ = true;
    break;
  }
  buffer[count] = '\0';
  line_length_ = count;
  return count;
}

void TextReader::HandBack(std::string_view tail) {
  // The offset of the i-th byte of the last line: a handed-back byte kept its own; a byte read
  // from the file lies after the bytes read before it, each one further on for every byte
  // before it that came in place of a dropped carriage return (whose offset is that return's).
  const std::size_t handed = line_handed_back_offsets_.size();
  auto offset_of = [&](std::size_t i) {
    if (i < handed) return line_handed_back_offsets_[i];
    const auto returns =
        static_cast<std::uint64_t>(std::lower_bound(line_after_carriage_return_.begin(),
                                                    line_after_carriage_return_.end(), i) -
                                   line_after_carriage_return_.begin());
    return line_file_offset_ + (i - handed) + returns;
  };
  const std::size_t count = std::min(tail.size(), line_length_);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = line_length_ - 1 - k;
    handed_back_.push_back(HandedBack{tail[tail.size() - 1 - k], offset_of(i)});
  }
  line_length_ -= count;
}

std::uint64_t TextReader::next_offset() const {
  if (!handed_back_.empty()) return handed_back_.back().offset;
  return buffer_offset_ + next_;
}

bool TextReader::AtEnd() {
  if (!handed_back_.empty()) return false;
  if (ended_) return true;
  std::size_t available = Buffer(2);
  if (available == 0) return true;
  char first = buffer_[next_];
  if (first == kEndOfText) return true;
  if (first == kCarriageReturn) return available == 1 || buffer_[next_ + 1] == kEndOfText;
  return false;
}

void TextReader::SeekTo(std::uint64_t offset) {
  handed_back_.clear();
  line_handed_back_offsets_.clear();
  line_after_carriage_return_.clear();
  line_length_ = 0;
  line_offset_ = offset;
  ended_ = false;
  if (offset >= buffer_offset_ && offset - buffer_offset_ <= end_) {
    // Still in the buffer: a listing's offsets mostly rise by less than a buffer within a file.
    next_ = static_cast<std::size_t>(offset - buffer_offset_);
    return;
  }
  // A seek well beyond the buffered bytes (a rare word's lines far apart) reads a little first:
  // most lines are short, and a full buffer would copy far more than the line. A seek just past
  // them (a common word's lines close together) reads a full buffer, most of which the next
  // lines use.
  const std::uint64_t buffered_end = buffer_offset_ + end_;
  const bool near_ahead = offset >= buffered_end && offset - buffered_end < buffer_.size();
  read_size_ = near_ahead ? buffer_.size() : kSeekReadSize;
  buffer_offset_ = offset;
  next_ = end_ = 0;
}

}  // namespace platform

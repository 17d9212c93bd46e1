/*
 * Streams an index file record by record, in pre-order. place_ moves from kVersion to kRoot to
 * kOccurrences to kChildFlags, then back to kOccurrences for each further record, and finally to
 * kEnd. NextRecord skips whatever occurrences were not read, decodes the child flags, and then
 * reads the next head. The tree's nesting is tracked only by pending_greater_flags_, one count for
 * each ancestor whose greater flag has not yet been read.
 */
#include "store/index_file_reader.h"

#include <cstring>

#include "platform/file_error.h"
#include "platform/message_pump.h"
#include "store/index_format_error.h"

namespace store {

IndexFileReader::IndexFileReader(platform::File& file, bool pump_messages)
    : path_(file.path()), in_(file, kBufferSize), pump_messages_(pump_messages) {}

bool IndexFileReader::ReadVersion() {
  // A repeated call reports the earlier result without reading again.
  if (place_ != Place::kVersion) return place_ != Place::kEnd;
  // A rejected version sets kEnd, so every later NextRecord returns false and the position stays
  // at byte 1.
  if (in_.ReadUInt8() != kIndexFileVersion) {
    place_ = Place::kEnd;
    return false;
  }
  place_ = Place::kRoot;
  return true;
}

bool IndexFileReader::NextRecord() {
  switch (place_) {
    // NextRecord also accepts a reader whose version byte has not been read.
    case Place::kVersion:
      if (!ReadVersion()) return false;
      break;
    // The root record directly follows the version byte; no flags come before it.
    case Place::kRoot:
      break;
    case Place::kOccurrences:
      SkipOccurrences();
      [[fallthrough]];
    case Place::kChildFlags:
      if (!ReadFlagsUpToNextRecord()) {
        place_ = Place::kEnd;
        return false;
      }
      break;
    case Place::kEnd:
      return false;
  }
  // The pump step runs before each record head, so once per record.
  if (pump_messages_) platform::PumpMessages();
  ReadRecordHead();
  place_ = Place::kOccurrences;
  return true;
}

bool IndexFileReader::NextOccurrence(Occurrence& occurrence) {
  if (place_ != Place::kOccurrences) return false;
  // Only the 4 offset bytes are demanded first. A terminator may be followed by just two flag
  // bytes (6 bytes in all), so demanding a whole 11-byte record here would reach past the end of a
  // valid file.
  in_.Need(4);
  if (IsOccurrencesEnd(in_.data())) {
    in_.Consume(4);
    place_ = Place::kChildFlags;
    return false;
  }
  in_.Need(kOccurrenceRecordSize);
  occurrence = DecodeOccurrence(in_.data());
  in_.Consume(kOccurrenceRecordSize);
  return true;
}

void IndexFileReader::SkipOccurrences() {
  // Only every record's offset is looked at, for the terminator.
  for (;;) {
    // While 15 bytes are buffered, both the 4-byte check and the 11-byte skip stay inside the
    // buffer, so nothing is refilled.
    while (in_.available() >= kOccurrenceRecordSize + 4) {
      if (IsOccurrencesEnd(in_.data())) {
        in_.Consume(4);
        place_ = Place::kChildFlags;
        return;
      }
      in_.Consume(kOccurrenceRecordSize);
    }
    // When the buffer runs low, only the 4 bytes needed to test for the terminator are demanded,
    // for the same end-of-file reason as in NextOccurrence.
    in_.Need(4);
    if (IsOccurrencesEnd(in_.data())) {
      in_.Consume(4);
      place_ = Place::kChildFlags;
      return;
    }
    // This is not the terminator, so a whole record and the next offset must follow before the
    // fast loop can continue.
    in_.Need(kOccurrenceRecordSize + 4);
  }
}

std::string_view IndexFileReader::OccurrenceRecords() {
  if (place_ != Place::kOccurrences) return {};
  // Every 11 bytes an offset; the list ends at the terminator.
  std::size_t size = 0;
  for (;;) {
    // Each step demands the whole list so far plus the next offset, keeping the list in one piece.
    // With two occurrences, the check happens at byte 22, after Need(26).
    in_.Need(size + 4);
    if (IsOccurrencesEnd(in_.data() + size)) break;
    size += kOccurrenceRecordSize;
  }
  in_.Fill(size + 5);  // the lesser-child flag too, when the file has it (lesser_child_follows)
  const std::string_view records(in_.data(), size);
  in_.Consume(size + 4);
  place_ = Place::kChildFlags;
  return records;
}

void IndexFileReader::ReadRecordHead() {
  const std::uint64_t start = position();
  const std::size_t length = in_.ReadUInt8();
  // A length byte of 0 would leave no room even for the NUL.
  if (length == 0) ThrowMalformed(start, "word length 0");
  in_.Need(length);
  std::memcpy(word_, in_.data(), length);
  in_.Consume(length);
  // The word must end in its only NUL: "a\0b" with a length byte of 3 fails, and so does "ab"
  // without a NUL.
  if (word_[length - 1] != '\0' || std::memchr(word_, '\0', length - 1) != nullptr) {
    ThrowMalformed(start, "the word is not one NUL-terminated string");
  }
  // word_ holds 256 bytes, so the largest length byte, 255, always fits.
  word_length_ = length - 1;
  in_.Need(4);  // the occurrence count; the terminator is what counts
  in_.Consume(4);
}

// Example tree: b with a lesser child a and a greater child c. After b comes a lesser flag of 1,
// so pending becomes 1 and a is read. After a come 0 and 0; pending is 1, so it drops to 0,
// subtrees_ended becomes 1, and the next byte is b's greater flag, 1, so c is read. After c come 0
// and 0 with nothing pending: the tree is done.
bool IndexFileReader::ReadFlagsUpToNextRecord() {
  subtrees_ended_ = 0;
  lesser_child_ = in_.ReadUInt8() != kNoChild;
  if (lesser_child_) {
    ++pending_greater_flags_;
    return true;
  }
  for (;;) {
    if (in_.ReadUInt8() != kNoChild) return true;  // greater child
    if (pending_greater_flags_ == 0) return false;
    --pending_greater_flags_;  // the next flag is the greater-child flag of an ancestor
    ++subtrees_ended_;
  }
}

// The offset is where the record head starts; in a file whose root record is bad, that is byte 1,
// just after the version.
void IndexFileReader::ThrowMalformed(std::uint64_t at, const std::string& problem) const {
  throw IndexFormatError(
      path_, "read", "malformed index record at byte " + std::to_string(at) + " (" + problem + ")");
}

}  // namespace store

#ifndef INDEXER_STORE_INDEX_FORMAT_H_
#define INDEXER_STORE_INDEX_FORMAT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

#include "platform/byte_buffer.h"

namespace store {

// The index file: the form in which an index tree is stored, for partial index files
// ("IDX_TEST.%03d", one per source file of a build) and letter index files ("$$TMP$$." and a
// bucket character, letter_bucket.h) alike. All integers are little-endian.
//
//   file         := version node
//   version      := 1 byte, kIndexFileVersion
//   node         := record-head lesser-flag [node] greater-flag [node]
//   record-head  := length word NUL count occurrence* terminator
//   length       := 1 byte: the word's length + 1 (the NUL), 1 to 255
//   count        := 4 bytes, signed: the number of occurrences (never trusted by a reader)
//   occurrence   := 11 bytes (kOccurrenceRecordSize): offset (4, signed, never -1), line number
//                   (4, signed), file ID (2, signed), entry type (1, unsigned)
//   terminator   := 4 bytes, kOccurrencesEnd (-1)
//   *-flag       := 1 byte: kChildFollows when a node (the subtree's root) follows, else
//                   kNoChild; a reader takes any byte but 0 for a child
//
// The nodes are in pre-order: a node, its whole lesser subtree, its whole greater subtree, so
// that inserting the words in file order makes the tree that was written (index_tree.h). The
// file ends with the root's last greater-flag. A record holds no length of its subtree, so a
// reader finds a word only by parsing every record before it. An index with no word has no
// form in this format.
//
// This header encodes and decodes the pieces; index_file_writer.h writes whole files and
// index_file_reader.h is the one reader of them.

// The version byte that begins every index file this program writes and the only one it reads.
inline constexpr std::uint8_t kIndexFileVersion = 4;

// The longest word a record can hold: its length byte counts the NUL too.
inline constexpr std::size_t kMaxIndexWordLength = 254;

// The offset that ends a record's occurrences; no occurrence has it.
inline constexpr std::int32_t kOccurrencesEnd = -1;

// The child flags.
inline constexpr std::uint8_t kNoChild = 0;
inline constexpr std::uint8_t kChildFollows = 1;

// The kinds of entry an occurrence comes from, as the scanners mark them (1 is never produced).
// An index file may hold any value; only the scanners give these meanings.
namespace entry_type {
inline constexpr std::uint8_t kDefault = 0;          // any indexed text not marked below
inline constexpr std::uint8_t kStarLine = 2;         // an English-Japanese line beginning "* "
inline constexpr std::uint8_t kBilingual = 3;        // bilingual text after " : "
inline constexpr std::uint8_t kJapaneseEnglish = 4;  // Japanese-English text after " : "
}  // namespace entry_type

// One place where a word occurs, as the scanners produce it and an occurrence record stores it.
// The index does not interpret the values, except that the offset kOccurrencesEnd is never an
// occurrence.
struct Occurrence {
  std::int32_t offset = 0;       // byte offset of the source entry in its file
  std::int32_t line_number = 0;  // line number of that entry
  std::int16_t file_id = 0;      // source file (the "FileID" table of the profile)
  std::uint8_t entry_type = store::entry_type::kDefault;  // kind of entry (see above)

  friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

// The occurrence record: offset, line number, file ID, entry type.
inline constexpr std::size_t kOccurrenceRecordSize = 11;

inline std::int32_t DecodeInt32(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

inline char* EncodeInt32(std::int32_t value, char* at) {
  const auto v = static_cast<std::uint32_t>(value);
  at[0] = static_cast<char>(v);
  at[1] = static_cast<char>(v >> 8);
  at[2] = static_cast<char>(v >> 16);
  at[3] = static_cast<char>(v >> 24);
  return at + 4;
}

inline std::int16_t DecodeInt16(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

inline void EncodeOccurrence(const Occurrence& occurrence, char* record) {
  record = EncodeInt32(occurrence.offset, record);
  record = EncodeInt32(occurrence.line_number, record);
  const auto file_id = static_cast<std::uint16_t>(occurrence.file_id);
  record[0] = static_cast<char>(file_id);
  record[1] = static_cast<char>(file_id >> 8);
  record[2] = static_cast<char>(occurrence.entry_type);
}

inline Occurrence DecodeOccurrence(const char* record) {
  const auto* b = reinterpret_cast<const unsigned char*>(record);
  return Occurrence{DecodeInt32(record), DecodeInt32(record + 4), DecodeInt16(record + 8), b[10]};
}

// Whether the 4 bytes at `at` are the terminator rather than an occurrence's offset.
inline bool IsOccurrencesEnd(const char* at) { return DecodeInt32(at) == kOccurrencesEnd; }

// The size of a record head whose length byte (the word's length + 1) is `length_byte` and
// whose count is `count`, where the count tells the truth, as in every record this program
// writes.
inline std::size_t RecordHeadSize(std::size_t length_byte, std::size_t count) {
  return 1 + length_byte + 4 + count * kOccurrenceRecordSize + 4;
}

// Decoding a record head in place, one this program made (its count is the truth): its word
// and its size, from its first 1 + length byte + 4 bytes.
inline std::string_view RecordHeadWord(const char* head) {
  return std::string_view(head + 1, static_cast<unsigned char>(head[0]) - 1);
}
inline std::size_t RecordHeadSizeAt(const char* head) {
  const std::size_t length_byte = static_cast<unsigned char>(head[0]);
  const auto count = static_cast<std::uint32_t>(DecodeInt32(head + 1 + length_byte));
  return RecordHeadSize(length_byte, count);
}

// Makes record heads, one at a time, in a buffer of its own that only grows:
//
//   encoder.Start(word);
//   char* at = encoder.Room(bytes);          // room for occurrence records ...
//   encoder.Added(bytes_written);            // ... of which these were written
//   std::string_view head = encoder.Finish();
//
// The count is that of the occurrences added. The word is not checked against
// kMaxIndexWordLength: the caller does that (a longer one would not fit its length byte).
class RecordHeadEncoder {
 public:
  void Start(std::string_view word) {
    size_ = 0;
    Reserve(1 + word.size() + 1 + 4 + 4);
    bytes_[0] = static_cast<char>(word.size() + 1);
    std::memcpy(bytes_.data() + 1, word.data(), word.size());
    bytes_[1 + word.size()] = '\0';
    occurrences_ = size_ = 1 + word.size() + 1 + 4;  // the count follows once it is known
  }

  // The word of the head being made.
  std::string_view word() const { return RecordHeadWord(bytes_.data()); }

  // Where `bytes` more bytes of occurrence records go; valid until the next call.
  char* Room(std::size_t bytes) {
    Reserve(size_ + bytes + 4);
    return bytes_.data() + size_;
  }
  // Counts in `bytes` bytes written at Room().
  void Added(std::size_t bytes) { size_ += bytes; }

  // For a head too long to keep whole, written out in pieces by the caller: its beginning (the
  // length byte, the word and room for the count, which is left unwritten), the occurrence
  // records added since Start() or the last DropOccurrences(), and their dropping.
  std::string_view Beginning() const { return std::string_view(bytes_.data(), occurrences_); }
  std::string_view Occurrences() const {
    return std::string_view(bytes_.data() + occurrences_, size_ - occurrences_);
  }
  void DropOccurrences() { size_ = occurrences_; }

  // The finished head: its count and its terminator written. Valid until Start(). Throws
  // std::bad_alloc for more occurrences than the count can hold.
  std::string_view Finish() {
    const std::size_t count = (size_ - occurrences_) / kOccurrenceRecordSize;
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::bad_alloc();
    }
    EncodeInt32(static_cast<std::int32_t>(count), bytes_.data() + occurrences_ - 4);
    EncodeInt32(kOccurrencesEnd, bytes_.data() + size_);  // room for it was reserved
    return std::string_view(bytes_.data(), size_ + 4);
  }

 private:
  // Makes room for `size` bytes, keeping the head so far.
  void Reserve(std::size_t size) {
    if (size <= bytes_.size()) return;
    bytes_.Grow(std::max({size, 2 * bytes_.size(), std::size_t{4096}}), size_);
  }

  // Left uninitialised: every byte is written before it is handed out, and the occurrences of
  // a very common word take megabytes.
  platform::ByteBuffer bytes_;
  std::size_t size_ = 0;         // the bytes of the head so far, without the terminator
  std::size_t occurrences_ = 0;  // where its occurrence records begin
};

}  // namespace store

#endif  // INDEXER_STORE_INDEX_FORMAT_H_

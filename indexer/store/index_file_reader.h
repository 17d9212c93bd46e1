#ifndef INDEXER_STORE_INDEX_FILE_READER_H_
#define INDEXER_STORE_INDEX_FILE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive.h"
#include "platform/file.h"
#include "store/index_format.h"
#include "store/occurrence_list.h"

namespace store {

// The one reader of the index file grammar (index_format.h), which every reader of
// index files uses: it streams the file once from its start, record by record in file order
// (pre-order), and holds nothing but the record in hand. Typical use:
//
//   IndexFileReader reader(file);
//   if (reader.ReadVersion()) {
//     while (reader.NextRecord()) {
//       ... reader.word() ...
//       Occurrence occurrence;
//       while (reader.NextOccurrence(occurrence)) { ... }   // optional: NextRecord skips the rest
//     }
//   }
//
// The nesting of subtrees is tracked by one counter, so neither depth nor hostile input costs
// stack or memory. Errors: a file that ends inside a record throws platform::EndOfFileError, so a
// reader never returns a partial result as if it were complete; a record whose word length is 0,
// or whose word bytes are not one string ending in its only NUL, throws IndexFormatError. The
// occurrence count of a record is never trusted: occurrences end at the terminator -1. A child
// flag announces a subtree when it is not 0. Bytes after the root record's last flag are not
// read. The message-pump step runs once per record (unless the reader is told otherwise).
class IndexFileReader {
 public:
  // Reads `file` from its current position, which should be its start. The file must outlive
  // the reader. Without `pump_messages` the reader never performs the message-pump step, as
  // on a thread other than the one that owns the windows.
  explicit IndexFileReader(platform::File& file, bool pump_messages = true);
  IndexFileReader(const IndexFileReader&) = delete;
  IndexFileReader& operator=(const IndexFileReader&) = delete;

  // Reads the first byte. True when it is the version 4, and the records can be read; false for
  // any other byte, and then nothing more is read. Throws EndOfFileError for an empty file.
  bool ReadVersion();

  // Moves to the next node record in file order and reads its word (and its count, which is
  // ignored), skipping what is left of the current record's occurrences. False once the whole
  // tree has been read (or the version was not accepted).
  bool NextRecord();

  // The word of the current record: its bytes without the NUL, at most 254 of them.
  std::string_view word() const { return std::string_view(word_, word_length_); }

  // Reads the current record's next occurrence into `occurrence`; false at its terminator.
  bool NextOccurrence(Occurrence& occurrence);

  // Reads the current record's remaining occurrences and its terminator, and returns them as
  // the file holds them: consecutive 11-byte occurrence records (empty at the terminator). The
  // bytes stay valid until the next call on the reader.
  std::string_view OccurrenceRecords();

  // After OccurrenceRecords(): whether the current record's lesser-child flag, which follows
  // its terminator, announces a lesser child (false when the file ends before it: NextRecord()
  // then throws). It is only looked at, not read.
  bool lesser_child_follows() const {
    return place_ == Place::kChildFlags && in_.available() > 0 && in_.data()[0] != kNoChild;
  }

  // Number of bytes of the file read so far.
  std::uint64_t position() const { return in_.position(); }

  // Where the current record hangs in the tree, as the child flags read before it tell. Either
  // it is the lesser child of the record read before it (is_lesser_child()), or it is a greater
  // child: of the record before it when subtrees_ended() is 0; otherwise that record's subtree
  // ended, and so did, one after another, the lesser subtrees of subtrees_ended() open
  // ancestors (those being read on their lesser side, innermost first), the last of which is
  // the parent. In word order: the record before it, then those ancestors, then this record.
  // For the root: false and 0.
  bool is_lesser_child() const { return lesser_child_; }
  std::uint64_t subtrees_ended() const { return subtrees_ended_; }

 private:
  enum class Place { kVersion, kRoot, kOccurrences, kChildFlags, kEnd };
  static constexpr std::size_t kBufferSize = std::size_t{1} << 18;

  void ReadRecordHead();
  // Reads past the current record's remaining occurrences and its terminator.
  void SkipOccurrences();
  // Reads child flags after a record's terminator; true when they announce another record.
  bool ReadFlagsUpToNextRecord();
  [[noreturn]] void ThrowMalformed(std::uint64_t at, const std::string& problem) const;

  std::string path_;
  // The buffer grows only to hold a record's occurrence list in one piece.
  platform::ArchiveReader in_;
  Place place_ = Place::kVersion;
  // Greater-child flags still to come: one for each node whose lesser subtree is being read.
  std::uint64_t pending_greater_flags_ = 0;
  bool lesser_child_ = false;
  std::uint64_t subtrees_ended_ = 0;
  bool pump_messages_;
  char word_[256];
  std::size_t word_length_ = 0;
};

}  // namespace store

#endif  // INDEXER_STORE_INDEX_FILE_READER_H_

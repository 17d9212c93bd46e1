/*
 * Turns an index tree into index-file bytes. The tree is walked in file order; each node's record
 * head is built in one reused RecordHeadEncoder and checked, then passed to IndexFileWriter along
 * with the child flags. WriteIndexFile writes into a replacement file and puts it in place;
 * WriteIndexFileUnplaced stops before putting it in place.
 */
#include "store/index_file_writer.h"

#include <string>

#include "platform/file.h"
#include "store/index_format_error.h"

namespace store {
namespace {

// Writes a node's record head, encoded in `encoder` and handed to the writer in one piece; the
// occurrences are copied from their sites as they are.
void WriteRecordHead(const CINode& node, IndexFileWriter& writer, const std::string& path,
                     RecordHeadEncoder& encoder) {
  const std::string_view word = node.word();
  if (word.size() > kMaxIndexWordLength) {
    throw IndexFormatError(path, "write",
                           "a word of " + std::to_string(word.size()) +
                               " bytes is longer than the 254 bytes an index record can hold");
  }
  const COffset occurrences = node.occurrences();
  // Each occurrence takes 11 bytes: 100 occurrences need 1100 bytes of room.
  const std::size_t records_size = occurrences.count() * kOccurrenceRecordSize;
  encoder.Start(word);
  char* const records = encoder.Room(records_size);
  const char* const end = occurrences.CopyRecords(records);
  for (const char* record = records; record != end; record += kOccurrenceRecordSize) {
    // An offset of -1 would be read back as the terminator, cutting the list short and misreading
    // every byte after it.
    if (IsOccurrencesEnd(record)) {
      throw IndexFormatError(path, "write",
                             "an occurrence has the offset -1, which ends an occurrence list");
    }
  }
  // The records are counted in only after the check passes; Finish then writes the count and the
  // terminator.
  encoder.Added(records_size);
  writer.RecordHead(encoder.Finish());
}

}  // namespace

void WriteIndex(const CStringTreeIndex& index, platform::ArchiveWriter& archive,
                const std::string& path,
                const std::function<void(std::string_view word)>& on_word) {
  if (!index.root()) throw IndexFormatError(path, "write", "the index holds no word");
  IndexFileWriter writer(archive);
  // One encoder serves every node; its buffer only grows, so it ends up sized for the largest
  // head.
  RecordHeadEncoder encoder;
  index.WalkInFileOrder(
      [&](const CINode& node) {
        WriteRecordHead(node, writer, path, encoder);
        if (on_word) on_word(node.word());
      },
      [&writer](bool child_follows) { writer.ChildFlag(child_follows); });
}

void WriteIndexFile(const CStringTreeIndex& index, std::string_view path) {
  WriteIndexFileUnplaced(index, path).CommitWithoutSync();
}

platform::File WriteIndexFileUnplaced(const CStringTreeIndex& index, std::string_view path) {
  // CreateReplacing leaves any older file in place until the commit.
  platform::File file = platform::File::CreateReplacing(path);
  platform::ArchiveWriter archive(file);
  WriteIndex(index, archive, file.path());
  // Flushed here, so the caller commits or drops a file whose bytes have all been handed to it.
  archive.Flush();
  return file;
}

}  // namespace store

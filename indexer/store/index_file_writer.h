#ifndef INDEXER_STORE_INDEX_FILE_WRITER_H_
#define INDEXER_STORE_INDEX_FILE_WRITER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "platform/file.h"
#include "platform/message_pump.h"
#include "store/index_format.h"
#include "store/index_tree.h"

namespace store {

// Writes an index file (index_format.h) through `archive` piece by piece, as a walk of a tree in
// file order (tree_shape.h) gives the pieces: the version byte at once, then record heads and
// child flags. The message-pump step runs before each child flag of 1. Write errors come from
// the archive. Both builders of trees write their files through it.
class IndexFileWriter {
 public:
  explicit IndexFileWriter(platform::ArchiveWriter& archive) : archive_(archive) {
    archive_.WriteUInt8(kIndexFileVersion);
  }

  void RecordHead(std::string_view head) { archive_.WriteBytes(head.data(), head.size()); }

  void ChildFlag(bool child_follows) {
    if (child_follows) platform::PumpMessages();
    archive_.WriteUInt8(child_follows ? kChildFollows : kNoChild);
  }

 private:
  platform::ArchiveWriter& archive_;
};

// Writes `index` as an index file through `archive` (IndexFileWriter): its nodes in pre-order,
// each record head with the node's occurrences in the order they were added. `on_word`, when
// given, is told each word in that order.
//
// Throws IndexFormatError, naming `path`, for an empty index (the format has no form for it), a
// word longer than kMaxIndexWordLength bytes or an occurrence whose offset is -1; what was
// written through the archive up to then is incomplete. Write errors come from the archive.
void WriteIndex(const CStringTreeIndex& index, platform::ArchiveWriter& archive,
                const std::string& path,
                const std::function<void(std::string_view word)>& on_word = {});

// Writes `index` to the file `path` as WriteIndex does, replacing the file atomically: a failure
// leaves whatever was there before untouched and no temporary behind. The file is not flushed to
// disk before it replaces the old one (platform::File::CommitWithoutSync): readers see the old or
// the whole new file all the same, and an index file is made again by a build, whereas a flush
// per partial and per letter file made a build wait on the disk dozens of times. After a system
// crash a file may be left empty or cut short; its readers then report the end of the file.
// Consolidation makes its letter files durable with one flush of the file system before it
// deletes the partial files.
void WriteIndexFile(const CStringTreeIndex& index, std::string_view path);

// WriteIndexFile but for its last step: the whole file is written into its replacement
// (platform::File::CreateReplacing), which is returned not yet in place, so that a build whose
// workers write partial files side by side puts them in place in the order of their file IDs.
// The caller puts it in place (CommitWithoutSync) or drops it, which removes it.
platform::File WriteIndexFileUnplaced(const CStringTreeIndex& index, std::string_view path);

}  // namespace store

#endif  // INDEXER_STORE_INDEX_FILE_WRITER_H_

#include "store/index_file_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/message_pump.h"
#include "store/index_format_error.h"

namespace store {
namespace {

// Writes a node's record up to its terminator, encoded in `scratch` and handed to the archive in
// one piece; the occurrences are copied from their sites as they are.
void WriteRecordHead(const CINode& node, platform::ArchiveWriter& archive, const std::string& path,
                     std::vector<char>& scratch) {
  const std::string_view word = node.word();
  if (word.size() > kMaxIndexWordLength) {
    throw IndexFormatError(path, "write",
                           "a word of " + std::to_string(word.size()) +
                               " bytes is longer than the 254 bytes an index record can hold");
  }
  const COffset occurrences = node.occurrences();
  const std::size_t records_size = occurrences.count() * kOccurrenceRecordSize;
  const std::size_t size = 1 + word.size() + 1 + 4 + records_size + 4;
  if (scratch.size() < size) scratch.resize(std::max(size, 2 * scratch.size()));
  char* at = scratch.data();
  *at++ = static_cast<char>(word.size() + 1);
  at = std::copy(word.begin(), word.end(), at);
  *at++ = '\0';
  at = EncodeInt32(static_cast<std::int32_t>(occurrences.count()), at);
  char* const records = at;
  at = occurrences.CopyRecords(at);
  for (const char* record = records; record != at; record += kOccurrenceRecordSize) {
    if (DecodeInt32(record) == -1) {
      throw IndexFormatError(path, "write",
                             "an occurrence has the offset -1, which ends an occurrence list");
    }
  }
  EncodeInt32(-1, at);
  archive.WriteBytes(scratch.data(), size);
}

}  // namespace

void WriteIndex(const CStringTreeIndex& index, platform::ArchiveWriter& archive,
                const std::string& path) {
  if (!index.root()) throw IndexFormatError(path, "write", "the index holds no word");
  archive.WriteUInt8(kIndexFileVersion);
  std::vector<char> scratch;
  index.WalkInFileOrder(
      [&](const CINode& node) { WriteRecordHead(node, archive, path, scratch); },
      [&](bool flag) {
        if (flag) platform::PumpMessages();
        archive.WriteUInt8(flag ? 1 : 0);
      });
}

void WriteIndexFile(const CStringTreeIndex& index, std::string_view path) {
  platform::File file = platform::File::CreateReplacing(path);
  platform::ArchiveWriter archive(file);
  WriteIndex(index, archive, file.path());
  archive.Flush();
  file.CommitWithoutSync();
}

}  // namespace store

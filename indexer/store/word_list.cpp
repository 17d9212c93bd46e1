#include "store/word_list.h"

#include <optional>
#include <string>

#include "platform/archive.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/interruption.h"
#include "store/index_file_reader.h"
#include "store/letter_bucket.h"

namespace store {

namespace {

// Adds the words of the letter index file `path` (none when it does not exist, cannot be opened
// or is of another version).
void AddLetterFileWords(const std::string& path, WordListFileWriter& words) {
  std::optional<platform::File> file = platform::File::TryOpenForReading(path);
  if (!file) return;
  IndexFileReader reader(*file);
  if (!reader.ReadVersion()) return;
  while (reader.NextRecord()) words.Add(reader.word());
}

}  // namespace

bool WriteWordList(std::string_view index_directory, CStringTreeIndex& index) {
  WordListFileWriter words(index_directory);
  for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
    platform::CheckInterruption();
    AddLetterFileWords(std::string(index_directory) + LetterIndexFileName(bucket), words);
  }
  if (!words.Commit()) return false;
  index.Reset();
  return true;
}

WordListFileWriter::WordListFileWriter(std::string_view index_directory) {
  try {
    file_.emplace(platform::File::CreateReplacing(std::string(index_directory) +
                                                  std::string(kWordListFileName)));
  } catch (const platform::FileError&) {
    return;  // an unwritable list is passed over without a message
  }
  archive_.emplace(*file_);
  archive_->WriteUInt16(0);  // the count, known at the end
}

WordListFileWriter::~WordListFileWriter() = default;

void WordListFileWriter::Add(std::string_view word) {
  ++count_;
  if (!archive_) return;
  // The length of a string in this encoding: one byte below 255 (always so for words of index
  // records, which have at most 254 bytes), else 0xFF and 16 bits, else 0xFF 0xFFFF and 32 bits.
  const std::size_t length = word.size();
  if (length < 0xFF) {
    archive_->WriteUInt8(static_cast<std::uint8_t>(length));
  } else if (length < 0xFFFE) {
    archive_->WriteUInt8(0xFF);
    archive_->WriteUInt16(static_cast<std::uint16_t>(length));
  } else {
    archive_->WriteUInt8(0xFF);
    archive_->WriteUInt16(0xFFFF);
    archive_->WriteUInt32(static_cast<std::uint32_t>(length));
  }
  archive_->WriteBytes(word.data(), length);
}

bool WordListFileWriter::Commit() {
  if (!archive_) return false;
  archive_->Flush();
  // The number of words modulo 65,536, little-endian, in front.
  const char count[2] = {static_cast<char>(count_ & 0xff), static_cast<char>((count_ >> 8) & 0xff)};
  file_->SeekTo(0);
  file_->WriteAll(count, sizeof count);
  file_->CommitWithoutSync();
  archive_.reset();
  file_.reset();
  return true;
}

}  // namespace store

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

constexpr std::size_t kMaxWordHeadSize = 7;

// The length of a string in this encoding, before its bytes: one byte below 255 (always so for
// words of index records, which have at most 254 bytes), else 0xFF and 16 bits, else 0xFF 0xFFFF
// and 32 bits. Returns the bytes written to `head`.
std::size_t EncodeWordHead(std::size_t length, char* head) {
  const auto byte = [](std::uint64_t value, int shift) {
    return static_cast<char>((value >> shift) & 0xFF);
  };
  if (length < 0xFF) {
    head[0] = byte(length, 0);
    return 1;
  }
  head[0] = static_cast<char>(0xFF);
  if (length < 0xFFFE) {
    head[1] = byte(length, 0);
    head[2] = byte(length, 8);
    return 3;
  }
  head[1] = static_cast<char>(0xFF);
  head[2] = static_cast<char>(0xFF);
  for (int i = 0; i < 4; ++i) head[3 + i] = byte(length, 8 * i);
  return 7;
}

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
  char head[kMaxWordHeadSize];
  archive_->WriteBytes(head, EncodeWordHead(word.size(), head));
  archive_->WriteBytes(word.data(), word.size());
}

void WordListFileWriter::AddEncoded(const char* bytes, std::size_t size, std::uint64_t count) {
  count_ += count;
  if (archive_ && size != 0) archive_->WriteBytes(bytes, size);
}

WordListPart::WordListPart(std::string spill_path) : spill_path_(std::move(spill_path)) {}

WordListPart::~WordListPart() {
  if (!spill_) return;
  spill_writer_.reset();
  spill_.reset();  // closes the file
  try {
    platform::DeleteFile(spill_path_);
  } catch (const platform::FileError&) {
    // Nothing more can be done about a spill file that will not go away.
  }
}

void WordListPart::Add(std::string_view word) {
  ++count_;
  char head[kMaxWordHeadSize];
  const std::size_t head_size = EncodeWordHead(word.size(), head);
  if (!spill_ && memory_.size() + head_size + word.size() > kWordListPartMemory) {
    spill_.emplace(platform::File::Create(spill_path_));
    spill_writer_.emplace(*spill_);
  }
  if (spill_writer_) {
    spill_writer_->WriteBytes(head, head_size);
    spill_writer_->WriteBytes(word.data(), word.size());
    return;
  }
  memory_.insert(memory_.end(), head, head + head_size);
  memory_.insert(memory_.end(), word.begin(), word.end());
}

void WordListPart::AppendTo(WordListFileWriter& list) {
  list.AddEncoded(memory_.data(), memory_.size(), count_);
  std::vector<char>().swap(memory_);
  if (!spill_) return;
  spill_writer_->Flush();
  spill_writer_.reset();
  spill_->Close();
  platform::File in = platform::File::OpenForReading(spill_path_);
  std::vector<char> buffer(std::size_t{256} << 10);
  while (const std::size_t got = in.ReadSome(buffer.data(), buffer.size())) {
    list.AddEncoded(buffer.data(), got, 0);
  }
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

#include "store/word_list_reader.h"

#include "platform/file_error.h"
#include "store/letter_bucket.h"
#include "store/word_list.h"

namespace store {
namespace {

// Large enough that a list of a million words is read in a few dozen reads.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

}  // namespace

WordListReader::WordListReader(platform::File& file) : in_(file, kBufferSize) {
  in_.Need(2);
  stored_count_ = static_cast<std::uint16_t>(static_cast<unsigned char>(in_.data()[0]) |
                                             static_cast<unsigned char>(in_.data()[1]) << 8);
  in_.Consume(2);
}

bool WordListReader::NextSlow(std::string_view& word) {
  std::uint64_t length = static_cast<unsigned char>(in_.data()[0]);
  std::size_t head = 1;
  if (length == 0xFF) {
    in_.Need(3);
    length = static_cast<unsigned char>(in_.data()[1]) |
             static_cast<std::uint64_t>(static_cast<unsigned char>(in_.data()[2])) << 8;
    head = 3;
    if (length == 0xFFFF) {
      in_.Need(7);
      length = 0;
      for (int i = 0; i < 4; ++i) {
        length |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_.data()[3 + i]))
                  << (8 * i);
      }
      head = 7;
    }
  }
  // The buffer grows to hold the entry; a length beyond the file's end throws while filling.
  in_.Need(head + static_cast<std::size_t>(length));
  word = std::string_view(in_.data() + head, static_cast<std::size_t>(length));
  in_.Consume(head + static_cast<std::size_t>(length));
  return true;
}

bool WordListReader::SearchNeedleFrom(std::uint64_t begin, std::uint64_t last_start) {
  // The buffer holds the whole word: it is searched from the word's first byte on.
  const std::size_t size = needle_.size();
  const std::string_view buffered(in_.data() + 1, in_.available() - 1);
  const std::size_t found = buffered.find(needle_);
  needle_found_ = found != std::string_view::npos;
  needle_at_ = begin + (needle_found_             ? found
                        : buffered.size() >= size ? buffered.size() - size + 1
                                                  : 0);
  return needle_found_ && needle_at_ <= last_start;
}

WordListState CheckWordList(std::string_view index_directory) {
  const std::string directory(index_directory);
  const std::optional<platform::FileIdentity> list =
      platform::IdentityOf(directory + std::string(kWordListFileName));
  if (!list) return WordListState::kMissing;
  for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
    const std::optional<platform::FileIdentity> letter_file =
        platform::IdentityOf(directory + LetterIndexFileName(bucket));
    if (letter_file && letter_file->modified_ns > list->modified_ns) {
      return WordListState::kOlderThanIndex;
    }
  }
  return WordListState::kCurrent;
}

}  // namespace store

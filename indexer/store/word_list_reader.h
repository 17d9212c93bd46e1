#ifndef INDEXER_STORE_WORD_LIST_READER_H_
#define INDEXER_STORE_WORD_LIST_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "platform/file.h"
#include "store/letter_bucket.h"

namespace store {

// Reads a word list file (word_list.h) front to back, one word at a time, in list order.
//
// The count in front holds only the number of words modulo 65,536, so it is never used to end
// the list: the words end where the file ends. Every length encoding of the list's string format
// is read (one byte; 0xFF and 16 bits; 0xFF, 0xFFFF and 32 bits). A file shorter than its count
// field, or that ends inside an entry, throws platform::EndOfFileError, so that a damaged list
// is never taken for a shorter one. The reader does not own the file, which must outlive it.
class WordListReader {
 public:
  explicit WordListReader(platform::File& file);
  WordListReader(const WordListReader&) = delete;
  WordListReader& operator=(const WordListReader&) = delete;

  // The count field as stored.
  std::uint16_t stored_count() const { return stored_count_; }

  // From now on Next() passes over the words that do not hold the bytes `needle` (not empty),
  // which must outlive the reader. The bytes are looked for in the whole buffer at once, not
  // word by word, so a search that needs some bytes in each word it takes skips the others at
  // the cost of reading their lengths.
  void SkipWordsWithout(std::string_view needle) { needle_ = needle; }

  // From now on Next() gives only the words of the letter bucket `bucket` (letter_bucket.h):
  // as the list holds the buckets in order, it passes over the words of the buckets before it
  // and ends at the first word of a bucket after it.
  void OnlyBucket(int bucket) { bucket_ = bucket; }

  // The next word into `word` (valid until the next call); false at the end of the file.
  bool Next(std::string_view& word) {
    for (;;) {
      if (ended_ || !in_.Fill(1)) return false;
      const auto length = static_cast<unsigned char>(in_.data()[0]);
      if (length == 0xFF || in_.available() < std::size_t{1} + length) {
        if (!NextSlow(word)) return false;
        if (bucket_ >= 0) {
          const int bucket = LetterBucketOfWord(word);
          if (bucket > bucket_) {
            ended_ = true;
            return false;
          }
          if (bucket < bucket_) continue;
        }
        if (needle_.empty() || word.find(needle_) != std::string_view::npos) return true;
        continue;
      }
      if (bucket_ >= 0) {
        // The empty word's first byte is its NUL, of the last bucket.
        const int bucket = kBucketOf[length == 0 ? 0 : static_cast<unsigned char>(in_.data()[1])];
        if (bucket > bucket_) {
          ended_ = true;
          return false;
        }
        if (bucket < bucket_) {
          in_.Consume(std::size_t{1} + length);
          continue;
        }
      }
      if (!needle_.empty() && !MayHoldNeedle(length)) {
        in_.Consume(std::size_t{1} + length);
        continue;
      }
      word = std::string_view(in_.data() + 1, length);
      in_.Consume(std::size_t{1} + length);
      return true;
    }
  }

 private:
  bool NextSlow(std::string_view& word);
  // Whether the word of `length` bytes that follows the length byte in the buffer holds
  // needle_; when it is uncertain, the buffer is searched again from that word on.
  bool MayHoldNeedle(std::size_t length) {
    const std::uint64_t begin = in_.position() + 1;  // the word's first byte in the file
    if (length < needle_.size()) return false;
    const std::uint64_t last_start = begin + length - needle_.size();
    // Most words end before the next place the bytes are known to begin.
    if (needle_at_ > last_start) return false;
    if (needle_found_ && needle_at_ >= begin) return true;
    return SearchNeedleFrom(begin, last_start);
  }
  bool SearchNeedleFrom(std::uint64_t begin, std::uint64_t last_start);

  // LetterBucketOf of every byte.
  static constexpr std::array<std::uint8_t, 256> kBucketOf = [] {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      table[static_cast<std::size_t>(byte)] =
          static_cast<std::uint8_t>(LetterBucketOf(static_cast<unsigned char>(byte)));
    }
    return table;
  }();

  platform::ArchiveReader in_;
  std::uint16_t stored_count_ = 0;
  int bucket_ = -1;
  bool ended_ = false;
  std::string_view needle_;
  // Where in the file needle_ begins next, at or after the last place searched from; when
  // `needle_found_` is false, only that no occurrence begins before it.
  std::uint64_t needle_at_ = 0;
  bool needle_found_ = false;
};

// Whether the word list of an index directory (a plain prefix, as the profile keeps it) can
// stand for the words of its letter index files.
enum class WordListState {
  kCurrent,         // written no earlier than every letter index file there
  kMissing,         // there is no word list (or it is no regular file)
  kOlderThanIndex,  // some letter index file was written after it
};
WordListState CheckWordList(std::string_view index_directory);

}  // namespace store

#endif  // INDEXER_STORE_WORD_LIST_READER_H_

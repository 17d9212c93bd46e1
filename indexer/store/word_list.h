#ifndef INDEXER_STORE_WORD_LIST_H_
#define INDEXER_STORE_WORD_LIST_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive.h"
#include "platform/file.h"
#include "store/index_tree.h"

namespace store {

// The name of the word list file in an index directory.
inline constexpr std::string_view kWordListFileName = "wordlist.qvx";

// The word list file of an index directory, "wordlist.qvx": every word of the letter index files
// once, for searches that give no whole word, in the encoding of a list of strings: the number of
// words modulo 65,536 (2 bytes, little-endian), then per word its length in one byte and its
// bytes without NUL (a word of 255 bytes or more would take 0xFF and a 16-bit length, or 0xFF
// 0xFFFF and a 32-bit one); nothing else.
//
// The one writer of the file, word by word, for callers that meet the words in list order and
// need not keep them: Add() appends one word, Commit() puts the count in front and replaces the
// old file atomically (without a flush to disk, as index files, index_file_writer.h). When the
// file cannot even be created, the writer takes the words without writing them and Commit()
// returns false, leaving no trace. A writer destroyed without Commit() leaves the old file as it
// was.
class WordListFileWriter {
 public:
  explicit WordListFileWriter(std::string_view index_directory);
  WordListFileWriter(const WordListFileWriter&) = delete;
  WordListFileWriter& operator=(const WordListFileWriter&) = delete;
  ~WordListFileWriter();

  void Add(std::string_view word);
  // Adds `count` words already encoded one after another as the file holds them (WordListPart).
  void AddEncoded(const char* bytes, std::size_t size, std::uint64_t count);
  bool Commit();

 private:
  std::optional<platform::File> file_;
  std::optional<platform::ArchiveWriter> archive_;
  std::uint64_t count_ = 0;
};

// The words of one letter bucket for the word list, gathered apart from it while consolidation
// builds buckets side by side, and added to it in bucket order (AppendTo): encoded as the file
// holds them, in memory up to kWordListPartMemory bytes, the rest in the file `spill_path`,
// which the part removes when it goes. Write errors of that file throw platform::FileError.
class WordListPart {
 public:
  static constexpr std::size_t kWordListPartMemory = std::size_t{1} << 20;

  explicit WordListPart(std::string spill_path);
  WordListPart(const WordListPart&) = delete;
  WordListPart& operator=(const WordListPart&) = delete;
  ~WordListPart();

  void Add(std::string_view word);
  // Adds the words to `list`, in the order they came.
  void AppendTo(WordListFileWriter& list);

 private:
  std::string spill_path_;
  std::vector<char> memory_;
  std::optional<platform::File> spill_;
  std::optional<platform::ArchiveWriter> spill_writer_;
  std::uint64_t count_ = 0;
};

// Writes the word list of the finished index in `index_directory` (a plain prefix, such as
// "C:\IDX\", to which file names are appended) from its letter index files: in bucket order
// and within each file in file order, each read as the words are written (WordListFileWriter).
// Afterwards `index` is reset, when the file was written.
//
// A letter index file that does not exist or cannot be opened contributes nothing, as does one
// whose first byte is not the version 4. A letter index file that ends inside a record (or is
// malformed) throws, and no word list is written. When the file cannot even be created the
// function writes nothing and returns false without an error. True when the file was written.
bool WriteWordList(std::string_view index_directory, CStringTreeIndex& index);

}  // namespace store

#endif  // INDEXER_STORE_WORD_LIST_H_

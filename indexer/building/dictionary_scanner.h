#ifndef INDEXER_BUILDING_DICTIONARY_SCANNER_H_
#define INDEXER_BUILDING_DICTIONARY_SCANNER_H_

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text_reader.h"
#include "store/index_tree.h"

namespace building {

// The four dictionary line scanners. Each reads one source file in text mode (text_reader.h),
// piece by piece, picks the part of each piece that is to be indexed and its entry type, cuts
// that part into words by the rule of _strword (zentu/word_cutting.h, with a scan position of
// the scanner's own), folds each word with _mbstrlwr and inserts it into the index with the
// piece's occurrence (offset, line number, file ID, entry type).
//
// Reading. A piece is one line with its line feed, or, for a line longer than the buffer, a
// part of it: at most kMaxPieceLength bytes. A piece that does not end with a line feed (cut at
// the buffer limit, ended by 0x1A) hands its trailing white space (0x09-0x0D, 0x20) back to the
// input, to be read again at the start of the next piece, except that
//   - a piece cut at the buffer limit that is white space only keeps it (so reading always
//     advances), and
//   - the last piece of the file keeps it (nothing is left to read it again).
// m_offset is the byte position in the file of the piece's first byte (text_reader.h: the
// carriage return dropped before it, if one was; a handed-back byte keeps its position),
// whatever the line ends are: LF alone, CR LF, a lone CR or a 0x1A within a line. For a CR LF
// file it is the sum of the earlier pieces' lengths, each line feed counted twice.
// m_lineNumber is the number of the line the piece belongs to, counted from 1 by line feeds:
// every piece of a long line carries the line's own number, and so does a last line without
// a line feed. A byte 0x00 is part of the piece, but the line rule and the word scanner see
// the piece only up to it.
//
// Line rules, each a byte-wise search ("◆" 81 9F, "●" 81 9C, "■" 81 A1):
//   English-Japanese: cut the piece at the first "◆", then "●", then "■" found from its third
//     byte on (type 0 for each cut), then at the first " : " (type 0); a leading "■", "◆" or
//     "●" is passed over (type 0), a leading "* " too (type 2). The head of the entry is indexed.
//   bilingual / Japanese-English: after the first " : " (type 3 / 4, kept for the rest of the
//     file). A piece without " : " is indexed from its first byte with the type earlier pieces
//     left (0 before the first separator line). The Japanese-English scanner indexes the text
//     field by field, split at "●" characters and line feeds.
//   generic: the whole piece, type 0.
// The entry type is carried from piece to piece and starts at 0 in every file.
//
// Words. Empty words are skipped; a word longer than store::kMaxIndexWordLength bytes is
// dropped (it could not be stored), and the rest of its piece is still indexed. The
// message-pump step runs once for each piece that has words (once per field in the
// Japanese-English scanner), besides the one inside every Insert. When Insert runs out of
// memory the scan ends early, what was inserted stays, and ran_out_of_memory() says so until
// the next scan: a caller that needs the whole file (a build) must not take the index as
// complete.
//
// An interruption (platform/interruption.h) is taken before each piece; the file is closed. So
// is a stop asked for through SetStopRequest (a build ending the scans of its workers), which
// throws ScanStopped.
// A file that cannot be opened leaves the index as it was. Otherwise the index is reset first,
// then filled with the file's words. A read error throws platform::FileError after closing the
// file; so does a piece that starts beyond the 2 GiB that 32-bit offsets can address (rather
// than index it with a wrong offset). Scanners with indexes of their own may run on several
// threads at once: nothing of a scan is shared but what never changes (the byte classes).
// The scan that a stop request ended (DictionaryScanner::SetStopRequest).
class ScanStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "scan stopped"; }
};

// The line rule of each of the four scanners.
enum class LineRule { kEnglishJapanese, kBilingual, kJapaneseEnglish, kGeneric };

class DictionaryScanner {
 public:
  static constexpr std::size_t kLineBufferSize = 8000;
  // The longest piece: the buffer less the NUL and one byte the system's line reading keeps.
  static constexpr std::size_t kMaxPieceLength = 7998;

  explicit DictionaryScanner(store::CStringTreeIndex& index) : index_(index) {}
  DictionaryScanner(const DictionaryScanner&) = delete;
  DictionaryScanner& operator=(const DictionaryScanner&) = delete;

  void ScanEnglishJapaneseFile(std::string_view path, std::int16_t file_id);
  void ScanBilingualFile(std::string_view path, std::int16_t file_id);
  void ScanJapaneseEnglishFile(std::string_view path, std::int16_t file_id);
  void ScanGenericFile(std::string_view path, std::int16_t file_id);
  // The scanner of `rule`.
  void Scan(std::string_view path, std::int16_t file_id, LineRule rule);

  // While `*stop` is true, a scan stops before its next piece by throwing ScanStopped; nullptr
  // (the default) for none. The flag may be set from another thread.
  void SetStopRequest(const std::atomic<bool>* stop) { stop_ = stop; }

  // Where the last scan stood when it ended.
  std::int32_t line_number() const { return m_lineNumber; }
  std::int32_t offset() const { return m_offset; }
  std::uint8_t entry_type() const { return m_entryType; }
  // Whether the last scan ended early because the index ran out of memory.
  bool ran_out_of_memory() const { return out_of_memory_; }
  // The system's error number when the last scan could not open its file, else 0.
  int open_error() const { return open_error_; }

 private:
  // Reads the next piece into m_lineBuffer and sets m_pieceLength (its bytes) and
  // m_lineNumber; false at the end of the file.
  bool ReadPiece();
  void ApplyEnglishJapaneseRule();
  void ApplySeparatorRule(std::uint8_t entry_type);
  // Takes the Japanese-English fields from m_scanStart into the batch.
  void CollectFields();
  // Takes the words of `text` into the batch as one group, which has a message-pump step
  // before its words: when _strword finds a word in `text`, or always with `always_pump`.
  void CollectWords(char* text, bool always_pump);
  // Inserts the words of the batch, group after group, and empties it; false when Insert
  // failed (the scan position is then that of the failed word's piece).
  bool InsertBatch(std::int16_t file_id);

  // The words of the pieces read are cut, folded and hashed into a batch, and inserted a batch
  // at a time, each a few words after the index was asked to fetch what the insertion will
  // look at: the insertions then seldom wait for memory, which is most of what they would
  // cost. Nothing else changes: the message-pump steps and the insertions come in the same
  // order, and a scan that ends early, by a failed insertion or an exception, ends as it
  // would have without a batch.
  struct BatchGroup {  // words that share a message-pump step and an occurrence
    std::int32_t offset;
    std::int32_t line_number;
    std::uint8_t entry_type;
    std::uint32_t words_end;  // the group's words end there in batch_words_
  };
  struct BatchWord {  // a folded word in batch_text_, with its store::HashWord
    std::uint32_t at;
    std::uint32_t length;
    std::size_t hash;
  };
  static constexpr std::size_t kBatchWords = 1024;

  store::CStringTreeIndex& index_;
  const std::atomic<bool>* stop_ = nullptr;
  unsigned char* word_position_ = nullptr;  // of the word scan in progress
  std::vector<BatchGroup> batch_groups_;
  std::vector<BatchWord> batch_words_;
  std::vector<char> batch_text_;
  std::optional<platform::TextReader> m_sourceFile;
  std::array<char, kLineBufferSize> m_lineBuffer{};
  std::int32_t m_lineNumber = 0;
  std::int64_t lines_ended_ = 0;  // line feeds read so far in the current file
  std::int32_t m_offset = 0;
  std::int32_t m_pieceLength = 0;
  char* m_scanStart = nullptr;
  std::uint8_t m_entryType = store::entry_type::kDefault;
  bool out_of_memory_ = false;
  int open_error_ = 0;
};

}  // namespace building

#endif  // INDEXER_BUILDING_DICTIONARY_SCANNER_H_

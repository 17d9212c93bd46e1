#include "building/dictionary_scanner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "platform/file_error.h"
#include "platform/interruption.h"
#include "platform/message_pump.h"
#include "platform/scope_exit.h"
#include "platform/shift_jis.h"
#include "store/index_file_writer.h"
#include "store/word_order.h"
#include "zentu/word_cutting.h"
#include "zentu/zentu.h"

namespace building {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kSeparator[] = " : ";
// The marks, as code page 932 bytes.
constexpr char kDiamond[] = "\x81\x9F";      // ◆
constexpr char kBlackCircle[] = "\x81\x9C";  // ●
constexpr char kBlackSquare[] = "\x81\xA1";  // ■
static_assert(kDiamond[0] == kBlackCircle[0] && kDiamond[0] == kBlackSquare[0]);

bool StartsWith(const char* text, const char* mark) {
  return text[0] == mark[0] && text[1] == mark[1];
}

// Ends `piece` where the first of the marks "◆", "●" and "■" begins, searching byte-wise from
// its third byte on, when it has at least three bytes; true when it did. This is cutting at the
// first "◆", then at the first "●", then at the first "■" of what is left, in one pass: a mark
// cannot begin one byte before another (every mark begins with 0x81, none ends with it).
bool CutAtFirstMark(char* piece) {
  const std::size_t length = std::strlen(piece);
  if (length < 3) return false;
  char* const end = piece + length;
  for (char* p = piece + 2; p + 1 < end; ++p) {
    p = static_cast<char*>(std::memchr(p, kDiamond[0], static_cast<std::size_t>(end - 1 - p)));
    if (p == nullptr) return false;
    if (p[1] == kDiamond[1] || p[1] == kBlackCircle[1] || p[1] == kBlackSquare[1]) {
      *p = '\0';
      return true;
    }
  }
  return false;
}

}  // namespace

void DictionaryScanner::ScanEnglishJapaneseFile(std::string_view path, std::int16_t file_id) {
  Scan(path, file_id, LineRule::kEnglishJapanese);
}

void DictionaryScanner::ScanBilingualFile(std::string_view path, std::int16_t file_id) {
  Scan(path, file_id, LineRule::kBilingual);
}

void DictionaryScanner::ScanJapaneseEnglishFile(std::string_view path, std::int16_t file_id) {
  Scan(path, file_id, LineRule::kJapaneseEnglish);
}

void DictionaryScanner::ScanGenericFile(std::string_view path, std::int16_t file_id) {
  Scan(path, file_id, LineRule::kGeneric);
}

void DictionaryScanner::Scan(std::string_view path, std::int16_t file_id, LineRule rule) {
  m_lineNumber = 0;
  m_offset = 0;
  m_pieceLength = 0;
  m_entryType = store::entry_type::kDefault;
  out_of_memory_ = false;
  open_error_ = 0;
  m_sourceFile = platform::TextReader::TryOpen(path);
  if (!m_sourceFile) {
    open_error_ = errno != 0 ? errno : ENOENT;
    return;
  }
  // The file is closed on every way out, a read error included.
  const platform::ScopeExit close_file([this] { m_sourceFile.reset(); });

  index_.Reset();
  batch_groups_.clear();
  batch_words_.clear();
  batch_text_.clear();
  lines_ended_ = 0;
  try {
    while (ReadPiece()) {
      platform::CheckInterruption();
      if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) throw ScanStopped();
      const std::uint64_t offset = m_sourceFile->line_offset();
      if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        // Offsets are 32-bit: this piece could not be found again.
        throw platform::FileError(std::string(path), "index", EFBIG);
      }
      m_offset = static_cast<std::int32_t>(offset);
      m_scanStart = m_lineBuffer.data();
      switch (rule) {
        case LineRule::kEnglishJapanese:
          ApplyEnglishJapaneseRule();
          CollectWords(m_scanStart, false);
          break;
        case LineRule::kBilingual:
          ApplySeparatorRule(store::entry_type::kBilingual);
          CollectWords(m_scanStart, false);
          break;
        case LineRule::kJapaneseEnglish:
          ApplySeparatorRule(store::entry_type::kJapaneseEnglish);
          CollectFields();
          break;
        case LineRule::kGeneric:
          CollectWords(m_scanStart, false);
          break;
      }
      if (batch_words_.size() >= kBatchWords && !InsertBatch(file_id)) {
        out_of_memory_ = true;
        return;
      }
    }
  } catch (...) {
    // What was read before goes in as it would have without the batch.
    const std::int32_t line_number = m_lineNumber;
    const std::int32_t piece_offset = m_offset;
    const std::uint8_t entry_type = m_entryType;
    if (!InsertBatch(file_id)) out_of_memory_ = true;
    m_lineNumber = line_number;
    m_offset = piece_offset;
    m_entryType = entry_type;
    throw;
  }
  if (!InsertBatch(file_id)) {
    out_of_memory_ = true;
    return;
  }
  m_offset = static_cast<std::int32_t>(std::min<std::uint64_t>(
      m_sourceFile->next_offset(), std::numeric_limits<std::int32_t>::max()));
}

bool DictionaryScanner::ReadPiece() {
  char* const piece = m_lineBuffer.data();
  std::size_t length = m_sourceFile->ReadLine(piece, kMaxPieceLength + 1);
  if (length == 0) return false;
  // Every piece carries the number of the line it belongs to.
  m_lineNumber = static_cast<std::int32_t>(
      std::min<std::int64_t>(lines_ended_ + 1, std::numeric_limits<std::int32_t>::max()));
  if (piece[length - 1] == kLineFeed) {
    m_pieceLength = static_cast<std::int32_t>(length);
    ++lines_ended_;
    return true;
  }
  // Cut at the buffer limit, ended by 0x1A, or the last line without a line feed: trailing
  // white space is read again with the next piece, unless nothing is left to read it, or the
  // piece is a full buffer of white space (which would be read again forever).
  std::size_t kept = length;
  while (kept > 0 && platform::IsWhiteSpace(piece[kept - 1])) --kept;
  const bool blank_full_buffer = kept == 0 && length == kMaxPieceLength;
  if (kept < length && !blank_full_buffer && !m_sourceFile->AtEnd()) {
    m_sourceFile->HandBack(std::string_view(piece + kept, length - kept));
    piece[kept] = '\0';
    length = kept;
  }
  m_pieceLength = static_cast<std::int32_t>(length);
  return true;
}

void DictionaryScanner::ApplyEnglishJapaneseRule() {
  char* const piece = m_lineBuffer.data();
  if (CutAtFirstMark(piece)) m_entryType = store::entry_type::kDefault;
  if (char* separator = std::strstr(piece, kSeparator)) {
    *separator = '\0';
    m_entryType = store::entry_type::kDefault;
  }
  if (StartsWith(piece, kBlackSquare) || StartsWith(piece, kDiamond) ||
      StartsWith(piece, kBlackCircle)) {
    m_entryType = store::entry_type::kDefault;
    m_scanStart = piece + 2;
  } else if (piece[0] == '*' && piece[1] == ' ') {
    m_entryType = store::entry_type::kStarLine;
    m_scanStart = piece + 2;
  }
}

void DictionaryScanner::ApplySeparatorRule(std::uint8_t entry_type) {
  if (char* separator = std::strstr(m_lineBuffer.data(), kSeparator)) {
    m_scanStart = separator + 2;
    m_entryType = entry_type;
  }
}

void DictionaryScanner::CollectFields() {
  char* field = nullptr;
  for (char* p = m_scanStart;;) {
    const bool at_end = *p == '\0';
    const bool is_circle = StartsWith(p, kBlackCircle);
    if (at_end || is_circle || *p == kLineFeed) {
      if (field != nullptr) {
        *p = '\0';
        CollectWords(field, true);
        field = nullptr;
      }
      if (at_end) return;
      p += is_circle ? 2 : 1;
      continue;
    }
    if (field == nullptr) field = p;
    p += (platform::IsLeadByte(*p) && p[1] != '\0') ? 2 : 1;
  }
}

void DictionaryScanner::CollectWords(char* text, bool always_pump) {
  char* end = nullptr;
  char* word = zentu::CutNextWord(text, word_position_, &end);
  if (word == nullptr && !always_pump) return;
  for (; word != nullptr; word = zentu::CutNextWord(nullptr, word_position_, &end)) {
    const auto length = static_cast<std::size_t>(end - word);
    if (length == 0 || length > store::kMaxIndexWordLength) continue;
    _mbstrlwr(word);
    const std::string_view folded(word, length);
    const std::size_t at = batch_text_.size();
    batch_text_.insert(batch_text_.end(), word, word + length);
    batch_words_.push_back(BatchWord{static_cast<std::uint32_t>(at),
                                     static_cast<std::uint32_t>(length), store::HashWord(folded)});
  }
  batch_groups_.push_back(BatchGroup{m_offset, m_lineNumber, m_entryType,
                                     static_cast<std::uint32_t>(batch_words_.size())});
}

bool DictionaryScanner::InsertBatch(std::int16_t file_id) {
  // The hash map's slot of a word is fetched kSlotAhead words before its insertion, and the
  // word's record, found through that slot, kRecordAhead words before.
  constexpr std::size_t kSlotAhead = 16;
  constexpr std::size_t kRecordAhead = 6;
  const std::size_t count = batch_words_.size();
  for (std::size_t i = 0; i < count && i < kSlotAhead; ++i) {
    index_.PrefetchWord(batch_words_[i].hash);
  }
  // However the batch is left (a pump step may throw), it is not inserted again.
  const platform::ScopeExit empty_batch([this] {
    batch_groups_.clear();
    batch_words_.clear();
    batch_text_.clear();
  });
  std::size_t i = 0;
  bool inserted = true;
  for (const BatchGroup& group : batch_groups_) {
    platform::PumpMessages();
    for (; i < group.words_end; ++i) {
      if (i + kSlotAhead < count) index_.PrefetchWord(batch_words_[i + kSlotAhead].hash);
      if (i + kRecordAhead < count) index_.PrefetchWordRecord(batch_words_[i + kRecordAhead].hash);
      const BatchWord& word = batch_words_[i];
      if (index_.InsertHashed(std::string_view(batch_text_.data() + word.at, word.length),
                              word.hash, group.entry_type, group.offset, group.line_number,
                              file_id) == nullptr) {
        m_offset = group.offset;
        m_lineNumber = group.line_number;
        m_entryType = group.entry_type;
        inserted = false;
        break;
      }
    }
    if (!inserted) break;
  }
  return inserted;
}

}  // namespace building

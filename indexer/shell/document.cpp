/*
 * Each scan, index write and listing runs under a ScopedBusyFlag on m_busy, so CanClose refuses
 * while it runs; during consolidation the store's callbacks drive the flag instead. Scans go to
 * the DictionaryScanner bound to m_index, and SaveIndexFile and consolidation then read that tree.
 * LoadText and the listings fill the text lines m_lines, and SaveText writes them. Both file
 * methods record m_lines.changes() in saved_changes_, so IsModified compares against the last load
 * or save.
 */
#include "shell/document.h"

#include <optional>

#include "platform/archive.h"
#include "platform/file.h"
#include "platform/scope_exit.h"
#include "platform/windows_path.h"
#include "shell/busy_flag.h"
#include "store/consolidation.h"
#include "store/index_file_reader.h"
#include "store/index_file_writer.h"
#include "store/word_list.h"
#include "ui/ui_text.h"

namespace shell {

const std::string& UnsupportedIndexFormatMessage() {
  return ui::Cp932Text(
      "このプログラムが対応していないインデックス形式です。"
      "申し訳ありませんがもう一度インデックスファイルを作り直してくださいm(__)m");
}

// The document kind's name, the title of a new document.
constexpr std::string_view kNewDocumentTitle = "Indexe";

CIndexerDoc::CIndexerDoc(platform::Profile& application_profile, ui::UserInterface& ui)
    : profile_(application_profile), ui_(ui), title_(kNewDocumentTitle) {}

void CIndexerDoc::SetPathName(std::string_view path) {
  path_name_ = std::string(path);
  title_ = std::string(platform::BaseNameOf(path));
}

void CIndexerDoc::OnNewDocument() {
  path_name_.clear();
  title_ = std::string(kNewDocumentTitle);
}

void CIndexerDoc::ScanEnglishJapaneseFile(std::string_view path, std::int16_t file_id) {
  ScopedBusyFlag busy(m_busy);
  scanner_.ScanEnglishJapaneseFile(path, file_id);
}

void CIndexerDoc::ScanBilingualFile(std::string_view path, std::int16_t file_id) {
  ScopedBusyFlag busy(m_busy);
  scanner_.ScanBilingualFile(path, file_id);
}

void CIndexerDoc::ScanJapaneseEnglishFile(std::string_view path, std::int16_t file_id) {
  ScopedBusyFlag busy(m_busy);
  scanner_.ScanJapaneseEnglishFile(path, file_id);
}

void CIndexerDoc::ScanGenericFile(std::string_view path, std::int16_t file_id) {
  ScopedBusyFlag busy(m_busy);
  scanner_.ScanGenericFile(path, file_id);
}

void CIndexerDoc::ScanSourceFile(std::string_view path, std::int16_t file_id,
                                 building::LineRule rule) {
  ScopedBusyFlag busy(m_busy);
  scanner_.Scan(path, file_id, rule);
}

void CIndexerDoc::SaveIndexFile(std::string_view path) {
  ScopedBusyFlag busy(m_busy);
  store::WriteIndexFile(m_index, path);
}

bool CIndexerDoc::ConsolidateIndexes(const std::vector<std::string>& partial_paths,
                                     std::string_view index_directory,
                                     std::string_view merged_filename, int jobs) {
  // This runs on every way out, the early return and exceptions included, so the flag never stays
  // at 1 after the callback below left it set mid-write.
  const platform::ScopeExit clear_busy([this] { m_busy = 0; });
  // "Merged"/"Filename" serves only as this guard: with neither value, nothing is touched.
  if (index_directory.empty() && merged_filename.empty()) return false;
  store::ConsolidationOptions options{std::string(index_directory)};
  options.jobs = jobs;
  // The flag is 1 only while a letter index file is being written and drops to 0 between files.
  options.on_letter_file_write = [this](bool writing) { m_busy = writing ? 1 : 0; };
  options.on_progress = [this](std::uint64_t done, std::uint64_t total) {
    ui_.SetProgressAmount(done, total);
  };
  return store::ConsolidateIndexes(m_index, partial_paths, options);
}

bool CIndexerDoc::WriteWordList(std::string_view index_directory) {
  return store::WriteWordList(index_directory, m_index);
}

std::optional<query::UnreadSource> CIndexerDoc::SearchIndexFile(std::string_view keyword,
                                                                std::string_view index_path) {
  ScopedBusyFlag busy(m_busy);
  std::optional<platform::File> file = platform::File::TryOpenForReading(index_path);
  if (!file) return std::nullopt;
  store::IndexFileReader reader(*file);
  if (!reader.ReadVersion()) {
    ui_.ShowMessage(UnsupportedIndexFormatMessage(), ui::MessageIcon::kWarning);
    return std::nullopt;
  }
  // The callback lets the listing redraw the views while it is still adding lines.
  std::optional<query::UnreadSource> unread = query::ListOccurrences(
      keyword, reader, profile_, m_tagForm, m_lines, [this] { UpdateAllViews(); });
  // GetLongestLength keeps its first cached value, so the length is recomputed once the listing
  // has added its lines.
  m_lines.ComputeLongestLength();
  file->Close();
  UpdateAllViews();
  return unread;
}

std::optional<query::UnreadSource> CIndexerDoc::ListHits(std::span<const query::SearchHit> hits,
                                                         bool tag_form) {
  ScopedBusyFlag busy(m_busy);
  std::optional<query::UnreadSource> unread =
      query::ListHits(hits, profile_, tag_form, m_lines, [this] { UpdateAllViews(); });
  m_lines.ComputeLongestLength();
  return unread;
}

void CIndexerDoc::LoadText(std::string_view path) {
  platform::File file = platform::File::OpenForReading(path);
  std::string text;
  // Reads in 64 KiB chunks until ReadSome returns 0; m_lines is cleared only after the whole file
  // is read, so a read that throws leaves the old lines.
  char buffer[1 << 16];
  while (const std::size_t got = file.ReadSome(buffer, sizeof buffer)) text.append(buffer, got);
  file.Close();

  m_lines.ClearLines();
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t line_feed = rest.find('\n');
    if (line_feed == std::string_view::npos) {
      m_lines.AddTail(rest);
      break;
    }
    std::string_view line = rest.substr(0, line_feed);
    // A CR just before the LF is dropped, so "ab\r\n" and "ab\n" both become "ab\n"; a CR
    // elsewhere stays.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_lines.AddTail(line);
    // The LF is stored back with the line; SaveText strips it again before writing CR LF.
    m_lines.AppendToLast("\n");
    rest.remove_prefix(line_feed + 1);
  }
  m_lines.ComputeLongestLength();
  saved_changes_ = m_lines.changes();
}

void CIndexerDoc::SaveText(std::string_view path) {
  platform::File file = platform::File::CreateReplacing(path);
  platform::ArchiveWriter out(file);
  for (std::string_view line : m_lines) {
    std::string_view text = line;
    // Only one final LF is removed: "two\n\n" is written as "two\n\r\n", and a line without an LF
    // still gets CR LF.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    out.WriteBytes(text.data(), text.size());
    out.WriteBytes("\r\n", 2);
  }
  out.Flush();
  // Flush moves the archive's buffered bytes into the file before Commit; saved_changes_ is set
  // only after both succeed, so a failed save leaves the text modified.
  file.Commit();
  saved_changes_ = m_lines.changes();
}

}  // namespace shell

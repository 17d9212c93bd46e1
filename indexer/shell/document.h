#ifndef INDEXER_SHELL_DOCUMENT_H_
#define INDEXER_SHELL_DOCUMENT_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "building/dictionary_scanner.h"
#include "platform/profile.h"
#include "query/ex_string_list.h"
#include "query/occurrence_listing.h"
#include "query/source_lines.h"
#include "store/index_tree.h"
#include "ui/user_interface.h"

namespace shell {

// The message of a search that meets an index file of another version (code page 932).
const std::string& UnsupportedIndexFormatMessage();

// CIndexerDoc: the document, without its window ties. For the whole run it owns the index tree
// m_index (which the builds fill and consolidation and the lookup use as working storage), the
// text lines m_lines (which the test search and File Open fill and File Save writes), the
// dictionary scanners with their state, the busy flag m_busy and the tag-form setting m_tagForm.
//
// m_busy is 1 while a document operation runs (a scan, writing an index file, writing each
// letter index file of a consolidation, the test search's listing) and 0 otherwise, on every
// way out, exceptions included; while it is 1 the document refuses to close (CanClose).
//
// Settings come from the application profile given at construction; message boxes go to the
// user interface given. File errors (platform::FileError and its kinds) propagate to the caller.
class CIndexerDoc {
 public:
  CIndexerDoc(platform::Profile& application_profile, ui::UserInterface& ui);
  CIndexerDoc(const CIndexerDoc&) = delete;
  CIndexerDoc& operator=(const CIndexerDoc&) = delete;

  // The four scanners (building/dictionary_scanner.h), with the busy flag set while they run.
  void ScanEnglishJapaneseFile(std::string_view path, std::int16_t file_id);
  void ScanBilingualFile(std::string_view path, std::int16_t file_id);
  void ScanJapaneseEnglishFile(std::string_view path, std::int16_t file_id);
  void ScanGenericFile(std::string_view path, std::int16_t file_id);
  // The scanner of `rule`, as the four above.
  void ScanSourceFile(std::string_view path, std::int16_t file_id, building::LineRule rule);

  // Writes m_index, which must not be empty, as the index file `path` (replacing it whole).
  void SaveIndexFile(std::string_view path);

  // Consolidates the partial index files `partial_paths` into the letter index files of
  // `index_directory` (store/consolidation.h), deletes them and writes the word list. False when
  // it did nothing: for an empty list, or when `index_directory` and `merged_filename` are both
  // empty (that value's only use). The two values are the profile's "Current"/"IndexDir" and
  // "Merged"/"Filename" as the command read them when it began.
  // With `jobs` above 1 it reads and builds on that many threads (store::ConsolidationOptions).
  bool ConsolidateIndexes(const std::vector<std::string>& partial_paths,
                          std::string_view index_directory, std::string_view merged_filename,
                          int jobs = 1);

  // Writes the word list of the finished index in `index_directory`, the profile's
  // "Current"/"IndexDir" (store/word_list.h). False when the word list file could not be
  // created.
  bool WriteWordList(std::string_view index_directory);

  // The test search's lookup: lists into m_lines every occurrence of `keyword` (already folded)
  // found in the letter index file `index_path`, as query/occurrence_listing.h describes. A
  // file that cannot be opened lists nothing, silently; a file of another version shows the
  // unsupported-format message. The views are asked to redraw. Returns the source file that
  // stopped the listing early (not registered or not readable), if one did.
  std::optional<query::UnreadSource> SearchIndexFile(std::string_view keyword,
                                                     std::string_view index_path);

  // The search command's listing: appends to m_lines the result lines of `hits`, in tag form
  // or plain (query::ListHits), with m_busy set. Returns the source file that stopped the
  // listing early, if one did.
  std::optional<query::UnreadSource> ListHits(std::span<const query::SearchHit> hits,
                                              bool tag_form);

  // File Save: writes each text line without its final line feed, followed by CR LF; nothing
  // else (an empty text gives an empty file). The file is replaced whole. The text is then
  // unchanged since it was saved (IsModified).
  void SaveText(std::string_view path);

  // File Open: the text lines become the lines of the file at `path`, as File Save would write
  // them back: each line up to and including its line feed, a carriage return just before the
  // line feed left out (CR LF and LF line ends alike), a last line without line feed kept whole;
  // the bytes otherwise as read (code page 932). An empty file gives no line. Throws FileError
  // when the file cannot be read, and the lines are then as they were. The text is then
  // unchanged since it was opened.
  void LoadText(std::string_view path);

  // Whether the text lines have changed since they were last opened or saved (a new program's
  // empty text counts as saved): File Save of an unchanged document writes nothing, so that
  // saving an opened file leaves its bytes as they are.
  bool IsModified() const { return m_lines.changes() != saved_changes_; }

  // The document's file: the path it was opened from or saved to (empty for a new document) and
  // its title, "Indexe" for a new document, else the file's name without directory.
  const std::string& GetPathName() const { return path_name_; }
  const std::string& GetTitle() const { return title_; }
  void SetPathName(std::string_view path);
  // A new document: no path, the title "Indexe". Lines and index stay.
  void OnNewDocument();
  // The text is about to become a search's result lines: they are cleared, and the document
  // becomes a new one (OnNewDocument), so that File Save asks where to save the result instead
  // of replacing the file the text was opened from.
  void BeginSearchResult() {
    m_lines.ClearLines();
    OnNewDocument();
  }

  // Whether the document may close now: not while a document operation runs.
  bool CanClose() const { return m_busy == 0; }

  // What redraws the views of the document; nothing by default.
  void SetViewUpdater(std::function<void()> update) { update_views_ = std::move(update); }
  void UpdateAllViews() const {
    if (update_views_) update_views_();
  }

  store::CStringTreeIndex& index() { return m_index; }
  query::CExStringList& lines() { return m_lines; }
  const query::CExStringList& lines() const { return m_lines; }
  int busy() const { return m_busy; }
  // For work of the document that runs elsewhere (the workers of a build scan with trees of
  // their own): the flag to hold at 1 meanwhile, so that the document refuses to close.
  int& busy_flag() { return m_busy; }
  int tag_form() const { return m_tagForm; }
  const building::DictionaryScanner& scanner() const { return scanner_; }
  platform::Profile& application_profile() { return profile_; }

 private:
  platform::Profile& profile_;
  ui::UserInterface& ui_;
  std::function<void()> update_views_;
  std::string path_name_;
  std::string title_;

  store::CStringTreeIndex m_index;
  query::CExStringList m_lines;
  std::uint64_t saved_changes_ = 0;  // m_lines.changes() when last opened or saved
  int m_busy = 0;
  int m_tagForm = 0;
  building::DictionaryScanner scanner_{m_index};
};

}  // namespace shell

#endif  // INDEXER_SHELL_DOCUMENT_H_

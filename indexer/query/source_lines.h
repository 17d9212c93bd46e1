#ifndef INDEXER_QUERY_SOURCE_LINES_H_
#define INDEXER_QUERY_SOURCE_LINES_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/host_path.h"
#include "platform/profile.h"
#include "platform/text_reader.h"
#include "query/ex_string_list.h"
#include "query/index_search.h"
#include "store/index_format.h"

namespace query {

// A source file that a listing could not read: its file ID and its path as registered (empty
// when the file ID has no path in the profile).
struct UnreadSource {
  std::int16_t file_id = 0;
  std::string path;
};

// The result lines of the searches, one per occurrence, read from the source files:
//   plain form: the source text from the occurrence's offset to the end of its line, read in
//     text mode (so it ends with one line feed when the line has one), at most 7,998 bytes,
//     and only up to a byte 0x00;
//   tag form:   the source path, the line number as "(%7d)", then that text.
// Source paths come from the profile's "FileID" table. The source file stays open while
// consecutive occurrences have the same file ID, so a file is opened once for each run of
// occurrences in it; with `keep_files_open`, the files of earlier runs stay open too (up to
// kFilesKeptOpen of them, the least recently used closed first), for listings that come back
// to the same files again and again. An occurrence whose file ID has no path, or whose file
// cannot be opened, gets no line: Append returns false and unread() names the file, and the
// listing stops there. Read errors of a source file throw platform::FileError.
class SourceLines {
 public:
  static constexpr std::size_t kFilesKeptOpen = 32;

  explicit SourceLines(platform::Profile& application_profile, bool keep_files_open = false)
      : profile_(application_profile), keep_files_open_(keep_files_open) {}

  // Appends the result line of `occurrence` to `lines`; false (nothing appended) when its
  // source file cannot be read.
  bool Append(const store::Occurrence& occurrence, bool tag_form, CExStringList& lines);

  // The source file of the last occurrence appended (its path as registered).
  const std::string& path() const { return path_; }
  const std::optional<UnreadSource>& unread() const { return unread_; }

  // Closes the source files that are open, if any.
  void Close() {
    source_.reset();
    kept_.clear();
  }

 private:
  // A source file of an earlier run, kept open.
  struct Kept {
    std::int16_t file_id;
    std::string path;
    platform::TextReader reader;
  };
  // Makes the source file of `file_id` the current one.
  void SwitchTo(std::int16_t file_id);

  platform::Profile& profile_;
  bool keep_files_open_;
  std::vector<Kept> kept_;  // the most recently used last
  // The source files are opened one after another under the same few directories.
  platform::ScopedHostPathMemory host_path_memory_;
  std::optional<platform::TextReader> source_;
  std::string path_;
  std::int16_t file_id_ = -1;
  std::optional<UnreadSource> unread_;
};

// The result lines of `hits` (index_search.h), appended to `lines` in order with SourceLines
// that keep files open: the message-pump step once per hit, `update_views` asked to redraw when
// a run of a file ends and at the end. Stops at a hit whose source file cannot be read, keeping
// the lines before it; returns that file, or nothing when every hit got its line (so line i is
// hit i's).
std::optional<UnreadSource> ListHits(std::span<const SearchHit> hits,
                                     platform::Profile& application_profile, bool tag_form,
                                     CExStringList& lines,
                                     const std::function<void()>& update_views);

}  // namespace query

#endif  // INDEXER_QUERY_SOURCE_LINES_H_

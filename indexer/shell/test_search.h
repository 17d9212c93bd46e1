#ifndef INDEXER_SHELL_TEST_SEARCH_H_
#define INDEXER_SHELL_TEST_SEARCH_H_

#include <optional>
#include <string>
#include <string_view>

#include "shell/command_context.h"

namespace shell {

// The test search command ("動作試験"), run with the keyword its dialog accepted
// (keyword_checks.h):
//   1. a keyword beginning with a Shift-JIS lead byte is not searched: nothing happens;
//   2. with the view busy, the document's text lines are cleared, the keyword is folded with
//      _mbstrlwr and looked up with CIndexerDoc::SearchIndexFile in the letter index file of
//      its bucket (store/letter_bucket.h) in the profile's "Current"/"IndexDir";
//   3. the standard beep, whatever was found.
// Before the lookup the search takes the profile's and the index directory's reader locks
// (index_directory_lock.h): while another process writes through the profile or in the
// directory it waits, up to kLockWait, and then ends with platform::InUseError, the text as it
// was. Every search that gets past the locks asks the views to redraw, whatever its outcome, so
// that the view never shows the lines of an earlier search as this one's (an index file that
// does not exist lists nothing, and the view is then empty). File errors propagate (with no
// beep); the busy flags are cleared on every way out. Asked for while a command runs, it does
// nothing.
//
// What the window does not mention, for a front end that has to tell a script: the source file
// that stopped the listing early (query/occurrence_listing.h), and why the index could not be
// read when the listing found nothing because the letter index file could not be opened: the
// index directory does not exist or cannot be read, or the letter file exists but cannot be
// opened. A letter file that does not exist in a readable index directory is a word not found.
struct TestSearchResult {
  std::optional<query::UnreadSource> unread;
  std::optional<std::string> unreadable_index;
};
TestSearchResult RunTestSearch(CommandContext& context, std::string_view keyword);

// The letter index file the test search reads for `keyword`: the index directory followed by
// "$$TMP$$." and the bucket character; empty for a keyword that is not searched.
std::string TestSearchIndexPath(std::string_view index_directory, std::string_view keyword);

// Why the searches cannot read `index_directory` (it does not exist, or cannot be read), as a
// message in code page 932; nothing when it can be read.
std::optional<std::string> IndexDirectoryProblem(std::string_view index_directory);

}  // namespace shell

#endif  // INDEXER_SHELL_TEST_SEARCH_H_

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
// Every search that gets this far asks the views to redraw, whatever its outcome, so that the
// view never shows the lines of an earlier search as this one's (an index file that does not
// exist lists nothing, and the view is then empty).
// File errors propagate (with no beep); the busy flags are cleared on every way out. Asked for
// while a command runs, it does nothing. Returns the source file that stopped the listing early
// (query/occurrence_listing.h), which the window does not mention, if one did.
std::optional<query::UnreadSource> RunTestSearch(CommandContext& context,
                                                 std::string_view keyword);

// The letter index file the test search reads for `keyword`: the index directory followed by
// "$$TMP$$." and the bucket character; empty for a keyword that is not searched.
std::string TestSearchIndexPath(std::string_view index_directory, std::string_view keyword);

}  // namespace shell

#endif  // INDEXER_SHELL_TEST_SEARCH_H_

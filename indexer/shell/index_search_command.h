#ifndef INDEXER_SHELL_INDEX_SEARCH_COMMAND_H_
#define INDEXER_SHELL_INDEX_SEARCH_COMMAND_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query/entry_type_filter.h"
#include "query/index_search.h"
#include "query/source_lines.h"
#include "shell/command_context.h"

namespace shell {

// The keywords of a search field (code page 932): the words and patterns between runs of white
// space (ASCII white space and the full-width space U+3000), in order.
std::vector<std::string> SplitKeywords(std::string_view field);

// What the search command ("検索") is asked: keywords that may be patterns (query/word_pattern.h),
// the kinds of entry to keep, the form of its lines and the most words a pattern may match.
struct SearchRequest {
  enum class Output {
    kLines,   // the result lines replace the document's text, as the test search's do
    kCounts,  // the index alone: the words and their occurrences, no source file read
    kWords,   // only the words the patterns match, not looked up
  };
  std::vector<std::string> keywords;
  query::EntryTypeFilter types;
  bool tag_form = false;
  std::size_t max_words = query::kDefaultMaxWords;  // 0: no limit
  Output output = Output::kLines;
};

// What became of a search.
struct SearchOutcome {
  // Whether the search ran: not when a command was running, nor without a keyword.
  bool ran = false;
  // For each keyword, the words it matched with their occurrences (kCounts and kLines), in
  // word-list order.
  std::vector<std::vector<query::MatchedWord>> words;
  // The result lines, in the order listed (query::HitsOfOneKeyword or HitsOfAllKeywords):
  // with kLines, and with kCounts of several keywords (one keyword's counts are its words'). With
  // kLines, line i of the document's text is hit i's; when the listing stopped early, only the
  // hits that got a line are kept.
  std::vector<query::SearchHit> hits;
  // A pattern that matched more than max_words words, and how many it matched; nothing was
  // looked up.
  std::optional<std::string> too_many_words_keyword;
  std::size_t too_many_words = 0;
  // The source file that stopped the listing early.
  std::optional<query::UnreadSource> unread;
  // Why the index could not be read (its directory does not exist or cannot be read), in code
  // page 932.
  std::optional<std::string> unreadable_index;
  // A letter index file of another version was met: the unsupported-format message was shown.
  bool unsupported_index_file = false;
  // Why the word list was not read, when a pattern needed it (query::IndexSearch).
  std::optional<query::IndexSearch::WordListProblem> word_list_problem;
};

// The message of a pattern `keyword` that matched `matched` words, more than `limit` (code page
// 932; the keyword as typed).
std::string TooManyWordsMessage(std::string_view keyword, std::size_t matched, std::size_t limit);

// The search command, run with what its dialog (search_dlg.h) or a front end's options asked:
//   1. with the view busy, it takes the reader locks of the profile and the index directory
//      ("Current"/"IndexDir"), as the test search does (index_directory_lock.h: while another
//      process writes it waits, up to kLockWait, and then ends with platform::InUseError);
//   2. each keyword is matched and looked up (query::IndexSearch): a pattern that matches too
//      many words ends the search before anything is looked up; a letter index file of another
//      version shows the test search's unsupported-format message (with the warning icon);
//   3. kLines: the document's text lines are cleared and filled with the result lines of the
//      hits (query::ListHits), in tag form or plain; the views are asked to redraw whatever
//      the outcome, as after the test search, and the standard beep sounds at the end.
// The document's busy flag is set while its lines are filled. File errors propagate (with no
// beep); the busy flags are cleared on every way out. Asked for while a command runs, it does
// nothing.
SearchOutcome RunIndexSearch(CommandContext& context, const SearchRequest& request);

}  // namespace shell

#endif  // INDEXER_SHELL_INDEX_SEARCH_COMMAND_H_

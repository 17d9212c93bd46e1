#ifndef INDEXER_CLI_INDEX_SEARCH_COMMAND_H_
#define INDEXER_CLI_INDEX_SEARCH_COMMAND_H_

#include <cstdio>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/session.h"

namespace cli {

// The search command ("検索") on the command line: every search that is not the test search
// (CommandLine::IsTestSearch): patterns, kinds of entry, several words on one line, counts,
// JSON, the words of a pattern.
//   1. Each KEYWORD (UTF-8, converted to code page 932) is split at white space; the pieces are
//      the keywords. None at all: "キーワードを入力してください。" and exit status 2.
//   2. The search (shell/index_search_command.h) with the kinds of --type (all by default), the
//      limit of --max-words (query::kDefaultMaxWords by default, 0 for none), and the output:
//      - lines (default): the result lines as the test search writes them (plain, --tag,
//        --raw); as with the test search, the tag-form box is saved as "Option"/"TagForm";
//      - --json: one JSON object per result line (WriteJsonLines);
//      - --count: per word the number of its result lines, "WORD<TAB>N"; with several
//        keywords one line, the keywords and the number of lines holding all of them; a
//        keyword without wildcards always gets its line, 0 when it has no line; with --json
//        {"word":..,"lines":N} or {"words":[..],"lines":N};
//      - --list-words: the words each pattern matches, one a line, without looking them up;
//        with --json {"keyword":..,"word":..}.
//      Text is UTF-8 with LF, or with --raw the code page 932 bytes with CR LF.
// A pattern that matches more words than the limit allows is refused with an error line that
// says how many it matched (exit status 2). A word list that could not be used is named in a
// warning line, and the words come from the letter index files (the search still succeeds).
// Failures as the test search's: an index that cannot be read, an unsupported index file, a
// listing that stopped at a source file it could not read, output that cannot be written
// (exit status 1).
ExitStatus RunIndexSearchCommand(Session& session, const CommandLine& line, std::FILE* out);

}  // namespace cli

#endif  // INDEXER_CLI_INDEX_SEARCH_COMMAND_H_

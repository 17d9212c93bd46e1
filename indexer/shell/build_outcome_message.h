#ifndef INDEXER_SHELL_BUILD_OUTCOME_MESSAGE_H_
#define INDEXER_SHELL_BUILD_OUTCOME_MESSAGE_H_

#include <optional>
#include <string>

#include "shell/build_loop.h"

namespace shell {

// What the window shows after "Finished!" when a build did not do all that was asked: one
// message (code page 932, paragraphs separated by an empty line) naming the directories,
// patterns and files in host form (file_error_text.h):
//   - why no index was made (BuildReport::failure), then that searches keep using the previous
//     index;
//   - the source files that could not be opened, with the reason;
//   - the files beyond the 200th, the names that differ only in letter case, the names that
//     hold a backslash.
// At most ten files are named in each paragraph, then how many more there are. Nothing when
// the build made its index of every file it listed.
std::optional<std::string> BuildOutcomeMessage(const BuildReport& report);

}  // namespace shell

#endif  // INDEXER_SHELL_BUILD_OUTCOME_MESSAGE_H_

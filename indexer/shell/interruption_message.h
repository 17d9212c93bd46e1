#ifndef INDEXER_SHELL_INTERRUPTION_MESSAGE_H_
#define INDEXER_SHELL_INTERRUPTION_MESSAGE_H_

#include <string>

#include "platform/profile.h"

namespace shell {

// What the window says when a command was stopped ("中止", or closing the window during it),
// code page 932: what the stop left and what to do next, as indexer-cli says after Ctrl-C.
//   a build: it did not finish, and the source-file table already names its files; build again,
//            or (when its index directory is the English-Japanese one that "INDEX統合" merges)
//            merge the partial index files it wrote, which hold only the files it scanned;
//   the merge: the partial index files stay; run "INDEX統合" again;
//   the word list: it was not written; run "単語ﾘｽﾄ" again.
// Directories are named in host form (file_error_text.h).
std::string InterruptionMessage(int command, platform::Profile& application_profile);

}  // namespace shell

#endif  // INDEXER_SHELL_INTERRUPTION_MESSAGE_H_

#ifndef INDEXER_SHELL_WORD_LIST_COMMAND_H_
#define INDEXER_SHELL_WORD_LIST_COMMAND_H_

#include "shell/command_context.h"

namespace shell {

// The word-list command ("単語ﾘｽﾄ"): writes the word list of the finished index in
// "Current"/"IndexDir" (CIndexerDoc::WriteWordList) and shows "終了しました". With no index
// directory in the profile it writes nothing (the current directory is no index) and says so;
// a word list file that cannot be created is named in a message (with the warning icon) instead
// of "終了しました". The profile and the directory are locked first, the directory read once
// under the profile's lock (index_directory_lock.h): another process writing through the
// profile or there ends the command with platform::InUseError. It does
// not set the view's busy flag. File errors (a letter index file that ends inside a record)
// propagate, with no message. True when the word list file was written.
bool RunWordListCommand(CommandContext& context);

}  // namespace shell

#endif  // INDEXER_SHELL_WORD_LIST_COMMAND_H_

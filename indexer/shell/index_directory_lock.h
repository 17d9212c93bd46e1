#ifndef INDEXER_SHELL_INDEX_DIRECTORY_LOCK_H_
#define INDEXER_SHELL_INDEX_DIRECTORY_LOCK_H_

#include <string_view>

#include "platform/directory_lock.h"
#include "platform/user_interface.h"

namespace shell {

// What every command that writes into an index directory (the three builds, merge, word list,
// dump) does before it touches any file there or the profile: it locks the directory
// (platform/directory_lock.h) for as long as it keeps the returned lock, and removes what a
// process killed while it worked there left behind (temporaries of atomic replacements, the
// spill files of a consolidation). `directory` is a program path as the profile keeps it (empty
// for the current directory).
//
// Throws platform::DirectoryInUseError, whose text every front end shows as it is, when
// another process writes in the directory; the command then ends as on a file error, having
// changed nothing. Within one process the lock is shared, so a front end may take it before it
// saves a dialog's values and the build takes it again.
platform::DirectoryLock LockIndexDirectory(std::string_view directory);

// The same for a dialog whose OK starts a writing command (the build dialogs), which must not
// throw through the window system's event loop: locks `directory` into `lock` and returns true,
// or shows why it cannot (the refusal, or another file error, in Japanese: file_error_text.h)
// on `ui` and returns false, so that the dialog ends without saving anything.
bool LockIndexDirectoryFromDialog(std::string_view directory, platform::UserInterface& ui,
                                  platform::DirectoryLock& lock);

}  // namespace shell

#endif  // INDEXER_SHELL_INDEX_DIRECTORY_LOCK_H_

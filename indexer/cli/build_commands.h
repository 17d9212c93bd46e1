#ifndef INDEXER_CLI_BUILD_COMMANDS_H_
#define INDEXER_CLI_BUILD_COMMANDS_H_

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/session.h"

namespace cli {

// The three builds, each as its menu command runs with a user who opens the build's dialog
// (its boxes loaded from the profile with the dialog's defaults), changes only the boxes given
// on the command line (an empty value empties a box), and presses OK: the dialog's checks
// (Japanese-English and generic: a file name, a directory and an index directory are needed;
// the message, exit status 2, nothing written), the dialog's profile writes in its order, then
// the build itself (shell/build_loop.h). The index directory is locked before the dialog's
// values are saved (shell/index_directory_lock.h): while another process writes there the
// build is refused with that error (exit status 1) and nothing is written.
//
// Directories are converted by DirectoryArgument, patterns by Cp932Argument (argument_text.h);
// a value refused there is a usage error, before anything is written.
//
// The build's messages are the window's. Success is more than its "Finished!": a script learns
// on stderr, after the build's own messages, what the window passes over in silence, and the
// build fails (exit status 1) with one "error:" line when it did not make an index of what was
// asked:
//   - warnings: every listed source file beyond the 200th (not indexed), two names that differ
//     only in letter case (the upper-cased source path reaches one file for both), a name that
//     holds a backslash (its source path names another file), a source file that cannot be
//     opened (not indexed);
//   - failures, the first that applies (shell::BuildFailure): the dictionary directory does not
//     exist or cannot be read; no file matches the patterns; consolidation did nothing (no
//     index directory, or no partial index file: no source file held a word). A build that
//     failed so leaves "Current"/"IndexDir" and the source-file tables as they were before it,
//     as the window does.
// A listing that cannot be made ("失敗しました(/_;)") is a failure too; file errors propagate to
// the caller.
ExitStatus RunBuildCommand(Session& session, const CommandLine& line);

}  // namespace cli

#endif  // INDEXER_CLI_BUILD_COMMANDS_H_

#ifndef INDEXER_CLI_INDEXER_CLI_H_
#define INDEXER_CLI_INDEXER_CLI_H_

#include <span>

namespace cli {

// Runs indexer-cli with the arguments after the program name and returns its exit status
// (cli/exit_status.h). --help writes the help to stdout, --version the line
// "indexer-cli VERSION"; a usage error is one line on stderr,
// "indexer-cli: REASON (see 'indexer-cli COMMAND --help')". Otherwise the command runs in a
// Session; a file error, running out of memory or any other error that ends it is reported as
// one line "error: ..." on stderr, and nothing of it counts as success. During a build, merge or
// word list, Ctrl-C or SIGTERM ends the command at its next safe point (platform/
// interruption.h): its temporaries and spill files are removed, one line "error: interrupted:
// ..." says how to finish or redo the work, and the status is 130 or 143.
int RunIndexerCli(std::span<const char* const> arguments);

}  // namespace cli

#endif  // INDEXER_CLI_INDEXER_CLI_H_

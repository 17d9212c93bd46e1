#ifndef INDEXER_CLI_COMMAND_LINE_H_
#define INDEXER_CLI_COMMAND_LINE_H_

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli {

// The commands of indexer-cli: one per menu command of the program.
enum class Command {
  kNone,  // only options such as --help were given
  kBuildEnglishJapanese,
  kBuildJapaneseEnglish,
  kBuildGeneric,
  kMerge,
  kWordList,
  kDump,
  kSearch,
};

// How the command is written on the command line: "build ej", "merge", ...; "" for kNone.
std::string_view CommandName(Command command);

// The command line, as given (UTF-8, nothing converted yet):
//
//   indexer-cli [--profile FILE] [--quiet] COMMAND [OPTIONS]
//
// Options take their value as the next argument or after '=' ("--dir DIR", "--dir=DIR"); an
// empty value is a value. The builds and merge take --jobs N after the command. The global
// options --profile and --quiet are also taken after the command. "--" ends the options; what
// follows is operands (a keyword that begins with '-'). When an option is given twice, the last
// one counts, except --type, whose values add up.
struct CommandLine {
  Command command = Command::kNone;
  // --help or -h: the help of `command` (of the program when kNone); nothing else is done.
  bool help = false;
  // --version: the program's version; nothing else is done.
  bool version = false;
  std::optional<std::string> profile;  // --profile FILE: a host path
  bool quiet = false;                  // --quiet
  // The value options of a build given on the command line, by name without the dashes
  // ("dir", "general", ..., "index-dir", "files").
  std::map<std::string, std::string, std::less<>> values;
  // --jobs N of the builds and merge: how many threads they may keep busy (N >= 1); the
  // number of processors when not given.
  std::optional<int> jobs;
  bool tag = false;                      // search --tag
  bool raw = false;                      // search --raw
  bool count = false;                    // search --count
  bool json = false;                     // search --json
  bool list_words = false;               // search --list-words
  std::optional<std::size_t> max_words;  // search --max-words N
  // search --type KIND[,KIND...]: the kinds named, in order given (query/entry_type_filter.h).
  std::vector<std::string> types;
  std::vector<std::string> keywords;  // search KEYWORD...

  // Whether this is the test search: one keyword without '*' or '?', and no option but --tag
  // and --raw. Any other search is the search command's (shell/index_search_command.h).
  bool IsTestSearch() const;
};

// A command line that cannot be run: the one-line reason, and the command it concerns (for the
// hint at its help).
struct UsageError {
  std::string message;
  Command command = Command::kNone;
};

// Parses the arguments after the program name. An unknown command or option, an option of
// another command, a missing value or keyword, an extra operand: UsageError. Parsing stops at
// the first --help or --version, which wins over everything after it.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const char* const> arguments);

}  // namespace cli

#endif  // INDEXER_CLI_COMMAND_LINE_H_

/*
 * Parses indexer-cli's arguments in one left-to-right pass. Parser sorts each argument into "--",
 * --help or --version, an option, the command word, or an operand, and fills one CommandLine or
 * stops at the first UsageError. Which options are known depends on the command already read:
 * before the command only --profile and --quiet are accepted, so a command's own options must come
 * after it. Once every argument is read, it checks that a command was given, that a search has
 * keywords, and which search options exclude each other.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "query/entry_type_filter.h"

namespace cli {
namespace {

// The boxes of build ej: the directory, the six pattern boxes and the index directory. These names
// are also the keys of CommandLine::values.
constexpr std::array<std::string_view, 8> kEnglishJapaneseOptions = {
    "dir", "general", "tech", "proper", "abbrev", "supplement", "bilingual", "index-dir"};
// The je and generic builds share one list: the directory, the file pattern and the index
// directory.
constexpr std::array<std::string_view, 3> kFileSelectionOptions = {"dir", "files", "index-dir"};

// The value options a command accepts.
std::span<const std::string_view> ValueOptionsOf(Command command) {
  // Every other command, kNone and search included, gets an empty list; the search options are
  // matched by name in TakeOption instead.
  switch (command) {
    case Command::kBuildEnglishJapanese:
      return kEnglishJapaneseOptions;
    case Command::kBuildJapaneseEnglish:
    case Command::kBuildGeneric:
      return kFileSelectionOptions;
    default:
      return {};
  }
}

// Whether `command` takes --jobs: the commands that build an index.
bool TakesJobs(Command command) {
  return command == Command::kBuildEnglishJapanese || command == Command::kBuildJapaneseEnglish ||
         command == Command::kBuildGeneric || command == Command::kMerge;
}

// The most threads --jobs may ask for.
constexpr int kMaxJobs = 1024;

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Only the one-word commands are here; "build" is handled in TakeCommand, which reads the kind
// from the argument after it.
std::optional<Command> CommandNamed(std::string_view word) {
  if (word == "merge") return Command::kMerge;
  if (word == "wordlist") return Command::kWordList;
  if (word == "dump") return Command::kDump;
  if (word == "search") return Command::kSearch;
  return std::nullopt;
}

std::optional<Command> BuildKindNamed(std::string_view word) {
  if (word == "ej") return Command::kBuildEnglishJapanese;
  if (word == "je") return Command::kBuildJapaneseEnglish;
  if (word == "generic") return Command::kBuildGeneric;
  return std::nullopt;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Holds the arguments, the index of the next one to read, and the result being filled. TakeCommand
// and TakeValue advance next_ themselves to consume the argument after the current one. Every
// Take* method returns false only after Fail has stored error_, and Parse then returns that error
// at once.
class Parser {
 public:
  explicit Parser(std::span<const char* const> arguments)
      : arguments_(arguments.begin(), arguments.end()) {}

  std::variant<CommandLine, UsageError> Parse() {
    // After "--", every argument, even "-x" or "--help", is taken as the command word or an
    // operand.
    bool options_ended = false;
    while (next_ < arguments_.size()) {
      const std::string_view argument = arguments_[next_++];
      if (!options_ended && argument == "--") {
        options_ended = true;
      } else if (!options_ended && (argument == "--help" || argument == "-h")) {
        line_.help = true;
        return line_;
      } else if (!options_ended && argument == "--version") {
        line_.version = true;
        return line_;
      } else if (!options_ended && argument.size() > 1 && argument[0] == '-') {
        if (!TakeOption(argument)) return error_;
      } else if (line_.command == Command::kNone) {
        if (!TakeCommand(argument)) return error_;
        // Set by "build --help" or "build --version", with the command still kNone, so the
        // program's help (which lists the three builds) or the version is given.
        if (line_.help || line_.version) return line_;
      } else if (!TakeOperand(argument)) {
        return error_;
      }
    }
    // Reached when the arguments held only options, such as "--quiet" alone.
    if (line_.command == Command::kNone) {
      Fail("no command given");
      return error_;
    }
    // Keywords and option conflicts are checked only after the last argument, so the order in
    // which search options are given does not matter here.
    if (line_.command == Command::kSearch) {
      if (line_.keywords.empty()) {
        Fail("search needs a KEYWORD");
        return error_;
      }
      if (!CheckSearchOptions()) return error_;
    }
    return line_;
  }

 private:
  // Returns false so that callers can write "return Fail(...)"; the command read so far is kept
  // for the hint at its help.
  bool Fail(std::string message) {
    error_ = UsageError{std::move(message), line_.command};
    return false;
  }

  bool TakeCommand(std::string_view word) {
    if (word == "build") {
      // "build" was the last argument.
      if (next_ == arguments_.size()) return Fail("build needs a kind: ej, je or generic");
      // The next argument is read before the main loop can see it, which is why --help and
      // --version right after "build" land here and are not treated as options.
      const std::string_view kind = arguments_[next_];
      if (kind == "--help" || kind == "-h") {  // the program's help lists the three builds
        ++next_;
        line_.help = true;
        return true;
      }
      if (kind == "--version") {
        ++next_;
        line_.version = true;
        return true;
      }
      // Any other word is consumed as the kind, even one that begins with '-', and refused unless
      // it is ej, je or generic.
      ++next_;
      std::optional<Command> build = BuildKindNamed(kind);
      if (!build) return Fail("unknown build " + Quoted(kind) + " (ej, je or generic)");
      line_.command = *build;
      return true;
    }
    std::optional<Command> command = CommandNamed(word);
    if (!command) return Fail("unknown command " + Quoted(word));
    line_.command = *command;
    return true;
  }

  bool TakeOperand(std::string_view operand) {
    // Only search takes operands; each one, whatever it holds, becomes one keyword.
    if (line_.command == Command::kSearch) {
      line_.keywords.emplace_back(operand);
      return true;
    }
    return Fail("unexpected argument " + Quoted(operand));
  }

  // The search options that cannot go together.
  bool CheckSearchOptions() {
    // The checks run in this order, so with --json, --raw and --tag all given, the --raw message
    // is the one reported.
    if (line_.json && line_.raw) return Fail("--json and --raw cannot go together");
    if (line_.json && line_.tag) return Fail("--json and --tag cannot go together");
    if (line_.count && line_.tag) return Fail("--count and --tag cannot go together");
    if (line_.list_words && (line_.count || line_.tag || !line_.types.empty())) {
      return Fail("--list-words lists words only: no --count, --tag or --type with it");
    }
    return true;
  }

  bool TakeTypes(std::string_view value) {
    std::size_t start = 0;
    for (;;) {
      // On the last piece comma is npos, and npos - start still reaches the end of value in
      // substr. With "general,star", the pieces are "general", then "star".
      const std::size_t comma = value.find(',', start);
      const std::string_view name = value.substr(start, comma - start);
      if (!query::EntryTypeNamed(name)) {
        return Fail("unknown kind of entry " + Quoted(name) +
                    " for --type (general, star, bilingual or japanese-english)");
      }
      line_.types.emplace_back(name);
      // Names are kept as written. A second --type appends to the same vector, so the kinds of
      // repeated options add up.
      if (comma == std::string_view::npos) return true;
      start = comma + 1;
    }
  }

  bool TakeMaxWords(std::string_view value) {
    std::size_t number = 0;
    // Any sign, a trailing character ("10x" stops at 'x') or a value too large for size_t is
    // refused with the same message.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
      return Fail("--max-words needs a number of words (0 for no limit), not " + Quoted(value));
    }
    // 0 is stored as a value, which the help describes as no limit; when the option is absent,
    // max_words stays unset.
    line_.max_words = number;
    return true;
  }

  // Takes the value of an option: after '=' or the next argument.
  bool TakeValue(std::string_view name, std::optional<std::string_view> attached,
                 std::string& value) {
    // An attached value may be empty ("--dir="), and it is taken as it is.
    if (attached) {
      value = std::string(*attached);
      return true;
    }
    // The next argument is the value whatever it holds, so "--dir --quiet" sets dir to "--quiet".
    if (next_ == arguments_.size()) return Fail("option --" + std::string(name) + " needs a value");
    value = arguments_[next_++];
    return true;
  }

  bool TakeOption(std::string_view argument) {
    // Every single-dash argument other than -h and a lone "-" ends here.
    if (argument.substr(0, 2) != "--") return Fail("unknown option " + Quoted(argument));
    std::string_view name = argument.substr(2);
    std::optional<std::string_view> attached;
    // Only the first '=' splits, so "--dir=a=b" gives dir the value "a=b".
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      attached = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const bool search = line_.command == Command::kSearch;
    // The search flags are flags only once search has been read; before it, "--tag" falls through
    // to the unknown-option error.
    const bool is_flag =
        name == "quiet" || (search && (name == "tag" || name == "raw" || name == "count" ||
                                       name == "json" || name == "list-words"));
    if (is_flag && attached) return Fail("option --" + std::string(name) + " takes no value");

    if (name == "profile") {
      std::string value;
      if (!TakeValue(name, attached, value)) return false;
      // An empty --profile is refused, unlike the build values, where an empty value empties its
      // box.
      if (value.empty()) return Fail("option --profile needs a file name");
      line_.profile = std::move(value);
      return true;
    }
    if (name == "quiet") {
      line_.quiet = true;
      return true;
    }
    if (line_.command == Command::kSearch && name == "tag") {
      line_.tag = true;
      return true;
    }
    if (line_.command == Command::kSearch && name == "raw") {
      line_.raw = true;
      return true;
    }
    if (TakesJobs(line_.command) && name == "jobs") {
      std::string value;
      if (!TakeValue(name, attached, value)) return false;
      int jobs = 0;
      // The four-digit cap keeps stoi within int. "2000" passes the digit test and is then refused
      // by the range check. "+4", "-1" and "" fail the digit test and leave jobs at 0, so they get
      // the same message.
      const bool digits = !value.empty() && value.size() <= 4 &&
                          value.find_first_not_of("0123456789") == value.npos;
      if (digits) jobs = std::stoi(value);
      if (jobs < 1 || jobs > kMaxJobs) {
        return Fail("option --jobs needs a number from 1 to " + std::to_string(kMaxJobs) +
                    ", not " + Quoted(value));
      }
      line_.jobs = jobs;
      return true;
    }
    // The assignment yields true, so each of these reports success.
    if (search && name == "count") return line_.count = true;
    if (search && name == "json") return line_.json = true;
    if (search && name == "list-words") return line_.list_words = true;
    if (search && (name == "type" || name == "max-words")) {
      std::string value;
      if (!TakeValue(name, attached, value)) return false;
      // Both read the value the same way and then check it with their own rules.
      return name == "type" ? TakeTypes(value) : TakeMaxWords(value);
    }
    if (Contains(ValueOptionsOf(line_.command), name)) {
      // operator[] creates the key before TakeValue runs. When the value is missing, the parse
      // fails, so the empty entry it leaves never reaches a caller.
      return TakeValue(name, attached, line_.values[std::string(name)]);
    }
    // With no command read yet, the message cannot name one.
    if (line_.command == Command::kNone) return Fail("unknown option " + Quoted(argument));
    return Fail("unknown option --" + std::string(name) + " for " +
                std::string(CommandName(line_.command)));
  }

  std::vector<std::string_view> arguments_;
  std::size_t next_ = 0;
  CommandLine line_;
  UsageError error_;
};

}  // namespace

std::string_view CommandName(Command command) {
  switch (command) {
    case Command::kNone:
      return "";
    case Command::kBuildEnglishJapanese:
      return "build ej";
    case Command::kBuildJapaneseEnglish:
      return "build je";
    case Command::kBuildGeneric:
      return "build generic";
    case Command::kMerge:
      return "merge";
    case Command::kWordList:
      return "wordlist";
    case Command::kDump:
      return "dump";
    case Command::kSearch:
      return "search";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

// --tag and --raw are not looked at, so they keep a search the test search. --type with any kind,
// --max-words (even 0), --count, --json, --list-words, a second keyword, or '*' or '?' in the
// keyword each make it the search command's.
bool CommandLine::IsTestSearch() const {
  return command == Command::kSearch && keywords.size() == 1 &&
         keywords[0].find_first_of("*?") == std::string::npos && !count && !json && !list_words &&
         !max_words && types.empty();
}

// Each call builds a fresh Parser, so nothing carries over from an earlier call.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const char* const> arguments) {
  return Parser(arguments).Parse();
}

}  // namespace cli

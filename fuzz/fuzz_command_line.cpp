// Fuzzes the command-line parser of indexer-cli (cli::ParseCommandLine) and nothing behind it:
// no command runs. The input is the argument list, the arguments separated by NUL bytes.
//
// Besides crashes it checks the parse result for what the parser promises: a usage error has a
// reason, and a command line that parsed names its command on the command line again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMostArguments = 16;
  const std::vector<std::string> words = fuzz_support::SplitAtNul(data, size, kMostArguments);
  std::vector<const char*> arguments;
  // An input without a NUL is one argument; trailing empty pieces are dropped.
  std::size_t count = words.size();
  while (count > 1 && words[count - 1].empty()) --count;
  for (std::size_t i = 0; i < count; ++i) arguments.push_back(words[i].c_str());

  const auto result = cli::ParseCommandLine(arguments);
  if (const auto* error = std::get_if<cli::UsageError>(&result)) {
    if (error->message.empty()) fuzz_support::Fail("a usage error without a reason");
    return 0;
  }
  const cli::CommandLine& line = std::get<cli::CommandLine>(result);
  if (line.command != cli::Command::kNone && !line.help) {
    // Every word of the command's name was given.
    const std::string_view name = cli::CommandName(line.command);
    std::size_t start = 0;
    while (start < name.size()) {
      std::size_t end = name.find(' ', start);
      if (end == std::string_view::npos) end = name.size();
      const std::string_view word = name.substr(start, end - start);
      bool given = false;
      for (const char* argument : arguments) given = given || word == argument;
      if (!given) fuzz_support::Fail("a command that was not given");
      start = end + 1;
    }
  }
  if (line.command != cli::Command::kSearch &&
      (!line.keywords.empty() || line.tag || line.raw || line.count || line.json ||
       line.list_words || line.max_words || !line.types.empty())) {
    fuzz_support::Fail("search options on another command");
  }
  return 0;
}

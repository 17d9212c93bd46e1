/*
 * Entry point of indexer-cli: it parses the arguments, answers --help and --version without
 * opening a profile, then builds a Session whose profile path is made absolute and runs one
 * command in it. Build, merge, word list and dump install the interruption handlers first, so that
 * a signal surfaces as platform::Interrupted; search installs none. RunReportingErrors turns every
 * exception that ends a command into one error line and an exit status, and the interruption
 * message reads the index directories from the profile when it is written.
 */
#include "cli/indexer_cli.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "building/profile_keys.h"
#include "cli/argument_text.h"
#include "cli/build_commands.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/index_commands.h"
#include "cli/search_command.h"
#include "cli/session.h"
#include "platform/code_page.h"
#include "platform/current_directory.h"
#include "platform/file_error.h"
#include "platform/interruption.h"
#include "platform/profiles.h"
#include "platform/worker_threads.h"
#include "shell/program_version.h"

namespace cli {
namespace {

// ExitStatus values are the process exit codes themselves.
int Status(ExitStatus status) { return static_cast<int>(status); }

int ReportUsageError(const UsageError& error) {
  std::string hint = "indexer-cli";
  // The hint names the command when there is one, e.g. "see 'indexer-cli merge --help'".
  if (error.command != Command::kNone) hint += " " + std::string(CommandName(error.command));
  std::fprintf(stderr, "indexer-cli: %s (see '%s --help')\n", error.message.c_str(), hint.c_str());
  return Status(ExitStatus::kUsage);
}

int PrintHelp(Command command) {
  const std::string text = HelpText(command, platform::DefaultApplicationProfilePath());
  std::fwrite(text.data(), 1, text.size(), stdout);
  // A failed flush, such as on a full stdout, turns the help into a failure rather than success.
  return std::fflush(stdout) == 0 ? Status(ExitStatus::kSuccess) : Status(ExitStatus::kFailed);
}

int PrintVersion() {
  // ProgramVersion is a string_view that need not end in NUL, hence %.*s with its explicit length.
  std::printf("indexer-cli %.*s\n", static_cast<int>(shell::ProgramVersion().size()),
              shell::ProgramVersion().data());
  return std::fflush(stdout) == 0 ? Status(ExitStatus::kSuccess) : Status(ExitStatus::kFailed);
}

ExitStatus RunCommand(Session& session, const CommandLine& line) {
  switch (line.command) {
    case Command::kBuildEnglishJapanese:
    case Command::kBuildJapaneseEnglish:
    case Command::kBuildGeneric:
      // Handlers are installed only for the commands that write index files; each case installs
      // them just before it runs.
      platform::InstallInterruptionHandlers();
      return RunBuildCommand(session, line);
    case Command::kMerge:
      platform::InstallInterruptionHandlers();
      return RunMergeCommand(session);
    case Command::kWordList:
      platform::InstallInterruptionHandlers();
      return RunWordListCommand(session);
    case Command::kDump:
      platform::InstallInterruptionHandlers();
      return RunDumpCommand(session);
    case Command::kSearch:
      return RunSearchCommand(session, line, stdout);
    case Command::kNone:
      break;
  }
  // A line without a command falls through to a usage status.
  return ExitStatus::kUsage;
}

// What to do after an interrupted command, for its line on stderr.
std::string InterruptionAdvice(Session& session, Command command) {
  // The index directories are read from the profile when the interruption happens, since the
  // command may already have changed them.
  platform::Profile& profile = session.context.application_profile();
  switch (command) {
    case Command::kBuildEnglishJapanese:
    case Command::kBuildJapaneseEnglish:
    case Command::kBuildGeneric:
      return "the build did not finish, and the profile's source-file table already names its "
             "files: run the build again to redo the index in " +
             building::ReadString(profile, building::profile_keys::kCurrentIndexDir) +
             ", or 'indexer-cli merge' to consolidate the partial index files it wrote (only "
             "those of the files it scanned)";
    case Command::kMerge:
      return "the merge did not finish; the partial index files stay in " +
             building::ReadString(profile, building::profile_keys::kFengIndexDir) +
             ": run 'indexer-cli merge' again to finish it";
    case Command::kWordList:
      return "the word list was not written: run 'indexer-cli wordlist' again";
    case Command::kDump:
      return "the dump did not finish (the dump files of the buckets before it are written): "
             "run 'indexer-cli dump' again";
    // Search and the no-command case get a generic line.
    default:
      return "the command did not finish";
  }
}

// Runs the command and turns what ends it early into an error line and a failure.
ExitStatus RunReportingErrors(Session& session, const CommandLine& line) {
  try {
    return RunCommand(session, line);
  } catch (const platform::Interrupted& interruption) {
    session.ui.ReportError("interrupted: " + InterruptionAdvice(session, line.command));
    return interruption.signal_number() == SIGTERM ? ExitStatus::kTerminated
                                                   : ExitStatus::kInterrupted;
  } catch (const platform::FileError& error) {
    // A FileError's text is already in code page 932 and goes out unconverted, while other
    // exceptions' UTF-8 text is converted.
    session.ui.ReportError(error.what());  // the program's own code page 932 text
  } catch (const std::bad_alloc&) {
    // Caught before std::exception, from which bad_alloc derives.
    session.ui.ReportError("out of memory");
  } catch (const std::exception& error) {
    session.ui.ReportError(platform::Utf8ToCp932(error.what()));
  }
  return ExitStatus::kFailed;
}

}  // namespace

int RunIndexerCli(std::span<const char* const> arguments) {
  std::variant<CommandLine, UsageError> parsed = ParseCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return ReportUsageError(*error);
  const CommandLine& line = std::get<CommandLine>(parsed);
  if (line.help) return PrintHelp(line.command);
  if (line.version) return PrintVersion();

  Session::Options options;
  // Captured before any command runs, to resolve a relative --profile.
  options.host_current_directory = platform::HostCurrentDirectory();
  options.quiet = line.quiet;
  // Made absolute now: the dump changes the current directory.
  options.profile_host_path = line.profile
                                  ? AbsoluteHostPath(*line.profile, options.host_current_directory)
                                  : platform::DefaultApplicationProfilePath();
  // A path that is empty or not absolute means no location for the profile could be found; it is
  // refused as a usage error before the session opens any file.
  if (options.profile_host_path.empty() || options.profile_host_path[0] != '/') {
    return ReportUsageError(
        {"cannot tell where the profile " +
             (line.profile ? "'" + *line.profile + "' is" : std::string("belongs: give --profile")),
         line.command});
  }
  Session session(std::move(options));
  // Without --jobs, the number of processors is used.
  session.context.SetJobs(line.jobs.value_or(platform::ProcessorCount()));
  return Status(RunReportingErrors(session, line));
}

}  // namespace cli

/*
 * Runs the command-line program's three build commands the way the desktop dialogs would. Each
 * command loads the dialog's values from the application profile and overwrites the boxes that
 * options name. It then takes the index directory's writer lock, saves the values, runs the build
 * and judges its report for a script. A refused option ends the command with kUsage before
 * anything is saved. Warnings about files passed over are printed before the final error line.
 * kFailed results when the build failed or skipped a file; otherwise the command succeeds.
 */
#include "cli/build_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "building/feng_dic_values.h"
#include "building/jap_eng_values.h"
#include "building/profile_keys.h"
#include "cli/argument_text.h"
#include "platform/profile.h"
#include "platform/windows_path.h"
#include "shell/build_loop.h"
#include "shell/english_japanese_build.h"
#include "shell/index_directory_lock.h"
#include "shell/single_phase_build.h"

namespace cli {
namespace {

// One box of a build dialog, and the option that types into it.
struct Box {
  // The option's name as looked up in CommandLine::values, without any prefix.
  std::string_view option;
  // Points into the values object the caller loaded, which must outlive the box list.
  std::string* member;
  // Chooses DirectoryArgument for directories, and the code-page-932 conversion with a
  // profile-length limit otherwise.
  bool is_directory;
};

void PrintUsageError(const ArgumentError& error) {
  std::fprintf(stderr, "indexer-cli: %s\n", error.message.c_str());
}

// Types the options given into their boxes. False, with the reason on stderr, when a value is
// refused.
bool TypeIntoBoxes(const Session& session, const CommandLine& line, const std::vector<Box>& boxes) {
  for (const Box& box : boxes) {
    auto given = line.values.find(box.option);
    if (given == line.values.end()) continue;
    std::variant<std::string, ArgumentError> value =
        box.is_directory
            ? DirectoryArgument(given->second, session.host_current_directory())
            : Cp932Argument(given->second, "pattern", platform::Profile::kMaxValueLength);
    if (const auto* error = std::get_if<ArgumentError>(&value)) {
      PrintUsageError(*error);
      return false;
    }
    *box.member = std::get<std::string>(std::move(value));
  }
  return true;
}

// How many files the build is about to scan, for its progress line: what the patterns list,
// at most the build's limit. Listing the folder once more costs little beside a build.
int CountSourceFiles(Session& session, const std::vector<std::string>& patterns) {
  std::size_t count = 0;
  for (const std::string& pattern : patterns) {
    // A pattern whose listing fails adds nothing. A file that two patterns both list is counted
    // twice.
    if (auto listing = session.context.ListFiles(pattern)) count += listing->names.size();
  }
  // The count is clamped while still a size_t, so the cast to int gets at most kMaxSourceFiles.
  return static_cast<int>(std::min<std::size_t>(count, shell::kMaxSourceFiles));
}

// A path as one line of a message: line breaks shown as \n and \r.
std::string OnOneLine(std::string_view path) {
  std::string line;
  for (const char c : path) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
  return line;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  // The ", " separator goes only between texts: {"a", "b"} gives "a, b", and an empty list gives
  // "".
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

// Why a build that the window ends with "Finished!" is no success for a script, or nothing.
std::optional<std::string> FailureOf(const shell::BuildReport& report,
                                     const std::vector<std::string>& patterns) {
  // A report without a failure passes this check even when files were skipped. Judge checks those
  // separately.
  if (!report.failure) return std::nullopt;
  const shell::BuildFailure& failure = *report.failure;
  switch (failure.kind) {
    case shell::BuildFailure::Kind::kMissingDirectory:
      return "the dictionary directory " + failure.directory + " does not exist";
    case shell::BuildFailure::Kind::kUnreadableDirectory:
      return "cannot read the dictionary directory " + failure.directory + ": " +
             std::strerror(failure.error_number);
    case shell::BuildFailure::Kind::kNoMatchingFile:
      return "no file matches " + Joined(patterns);
    case shell::BuildFailure::Kind::kNothingScanned:
      return std::string("nothing was indexed (see the warnings)");
    case shell::BuildFailure::Kind::kNoIndexDirectory:
      return std::string(
          "nothing was consolidated: no index directory is given, so the partial index files "
          "stay in the current directory");
    case shell::BuildFailure::Kind::kNothingIndexed:
      // kNothingIndexed leaves the switch for the message below, which also serves any kind the
      // switch does not name.
      break;
  }
  return "nothing was consolidated: no partial index file in " + failure.directory +
         " (no source file held a word)";
}

// The build's outcome for a script: the warnings of what the build passed over, then success,
// or an error line and failure.
ExitStatus Judge(Session& session, const shell::BuildReport& report,
                 const std::vector<std::string>& patterns, std::string_view previous_index) {
  // An unfinished build returns without warnings and without keeping the previous index directory.
  if (!report.finished) return ExitStatus::kFailed;
  // This runs before any verdict, so finished builds that are judged failures get it too.
  shell::KeepPreviousIndexDirectory(session.context.application_profile(), report, previous_index);
  for (const std::string& path : report.beyond_limit) {
    session.ui.ReportWarning("not indexed, beyond the " + std::to_string(shell::kMaxSourceFiles) +
                             " source files of a build: " + path);
  }
  for (const auto& [first, second] : report.same_upper_case_names) {
    session.ui.ReportWarning(first + " and " + second +
                             " are the same name once upper-cased; neither was indexed");
  }
  for (const std::string& path : report.names_with_backslash) {
    session.ui.ReportWarning("the name " + path +
                             " holds a backslash, which separates directories; not indexed");
  }
  for (const shell::BuildReport::UnregistrablePath& refused : report.unregistrable_paths) {
    session.ui.ReportWarning(OnOneLine(refused.path) + " was not indexed: " + refused.reason);
  }
  for (const shell::BuildReport::UnopenedSource& unopened : report.unopened_sources) {
    session.ui.ReportWarning("cannot open the source file " + unopened.path + ": " +
                             std::strerror(unopened.error_number) + "; not indexed");
  }
  if (!report.earlier_partial_files.empty()) {
    session.ui.ReportWarning(
        "partial index files left by an earlier build that did not finish were merged into "
        "this index: " +
        Joined(report.earlier_partial_files));
  }
  // Build-level failures are checked before ScannedEveryFile, so they are reported by their own
  // message rather than the general one.
  if (std::optional<std::string> failure = FailureOf(report, patterns)) {
    session.ui.ReportError(*failure);
    return ExitStatus::kFailed;
  }
  if (!report.ScannedEveryFile()) {
    session.ui.ReportError("not every source file was indexed (see the warnings)");
    return ExitStatus::kFailed;
  }
  return ExitStatus::kSuccess;
}

ExitStatus BuildEnglishJapanese(Session& session, const CommandLine& line) {
  platform::Profile& profile = session.context.application_profile();
  building::FengDicValues values = building::FengDicValues::Load(profile);
  const std::vector<Box> boxes = {
      {"dir", &values.m_directory, true},     {"general", &values.m_fileNames, false},
      {"tech", &values.m_tech, false},        {"proper", &values.m_proper, false},
      {"abbrev", &values.m_ryaku, false},     {"supplement", &values.m_hoi, false},
      {"bilingual", &values.m_biling, false}, {"index-dir", &values.m_indexDir, true},
  };
  // Returning here, before the lock and Save, leaves the profile as it was.
  if (!TypeIntoBoxes(session, line, boxes)) return ExitStatus::kUsage;
  // Before the dialog's values reach the profile: a refused build changes nothing.
  shell::WriterLocks locks(profile);
  locks.Add(values.m_indexDir);
  // Read before Save and before the build. This is the value Judge passes on to
  // KeepPreviousIndexDirectory.
  const std::string previous_index =
      building::ReadString(profile, building::profile_keys::kCurrentIndexDir);
  values.Save(profile);

  std::vector<std::string> patterns;
  // The patterns of all phases are gathered for the progress count and for the "no file matches"
  // message.
  for (const shell::BuildPhase& phase : shell::EnglishJapanesePhases(values)) {
    patterns.insert(patterns.end(), phase.patterns.begin(), phase.patterns.end());
  }
  if (session.shows_progress()) {
    session.ui.ExpectSourceFiles(CountSourceFiles(session, patterns));
  }
  return Judge(session, shell::BuildEnglishJapanese(session.context, values), patterns,
               previous_index);
}

ExitStatus BuildWithFileSelection(Session& session, const CommandLine& line,
                                  building::BuildMode mode) {
  platform::Profile& profile = session.context.application_profile();
  building::JapEngValues values = building::JapEngValues::Load(profile, mode);
  const std::vector<Box> boxes = {
      {"dir", &values.m_dirName, true},
      {"files", &values.m_fileName, false},
      {"index-dir", &values.m_indexDir, true},
  };
  if (!TypeIntoBoxes(session, line, boxes)) return ExitStatus::kUsage;
  // Validation runs after the options are typed, so it sees their values. Its message goes through
  // ShowMessage, and the command ends as a usage error before anything is saved.
  if (std::optional<std::string> message = values.ValidationMessage()) {
    session.ui.ShowMessage(*message);
    return ExitStatus::kUsage;
  }
  // Before the dialog's values reach the profile: a refused build changes nothing.
  shell::WriterLocks locks(profile);
  locks.Add(values.m_indexDir);
  const std::string previous_index =
      building::ReadString(profile, building::profile_keys::kCurrentIndexDir);
  values.Save(profile);

  // The directory and pattern are joined without a separator, since the directory ends with a
  // backslash: "C:\DIC\" and "*.TXT" give "C:\DIC\*.TXT".
  const std::vector<std::string> patterns = {values.m_dirName + values.m_fileName};
  if (session.shows_progress()) {
    session.ui.ExpectSourceFiles(CountSourceFiles(session, patterns));
  }
  return Judge(session,
               mode == building::BuildMode::kGeneric
                   ? shell::BuildGeneric(session.context, values)
                   : shell::BuildJapaneseEnglish(session.context, values),
               patterns, previous_index);
}

}  // namespace

ExitStatus RunBuildCommand(Session& session, const CommandLine& line) {
  switch (line.command) {
    case Command::kBuildEnglishJapanese:
      return BuildEnglishJapanese(session, line);
    case Command::kBuildJapaneseEnglish:
      return BuildWithFileSelection(session, line, building::BuildMode::kJapaneseEnglish);
    case Command::kBuildGeneric:
      return BuildWithFileSelection(session, line, building::BuildMode::kGeneric);
    // Any command other than the three builds is a usage error here.
    default:
      return ExitStatus::kUsage;
  }
}

}  // namespace cli

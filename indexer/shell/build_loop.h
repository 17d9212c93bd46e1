#ifndef INDEXER_SHELL_BUILD_LOOP_H_
#define INDEXER_SHELL_BUILD_LOOP_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_context.h"
#include "shell/document.h"

namespace shell {

// At most this many source files per build, over all its phases; file IDs run from 0 to 199.
inline constexpr int kMaxSourceFiles = 200;

// One phase of a build: the patterns listed (each a dictionary directory followed by a file
// name or wildcard pattern), in order, and the scanner that reads every file they list.
struct BuildPhase {
  std::vector<std::string> patterns;
  building::LineRule rule;
};

// Why a build that ran to its end made no index of what was asked: the first of these that
// applies.
struct BuildFailure {
  enum class Kind {
    // The dictionary directory (`directory`) does not exist (ENOENT, ENOTDIR) or cannot be read
    // (`error_number`).
    kMissingDirectory,
    kUnreadableDirectory,
    // No file matches any of the build's patterns.
    kNoMatchingFile,
    // Consolidation did nothing, and source files were left out (refused before the build or
    // not opened: BuildReport::ScannedEveryFile), which the report names.
    kNothingScanned,
    // Consolidation did nothing: no index directory is given (and no "Merged"/"Filename"), so
    // the partial index files stay in the current directory.
    kNoIndexDirectory,
    // Consolidation did nothing: no partial index file in the index directory (`directory`);
    // no source file held a word.
    kNothingIndexed,
  };
  Kind kind;
  std::string directory;
  int error_number = 0;
};

// What a build met that its window's "Finished!" does not tell, for the front ends to say
// whether the build did what was asked.
struct BuildReport {
  // Whether the build ran to its end ("Finished!" shown); false when it did not run (another
  // command was under way) or a listing could not be made.
  bool finished = false;
  // Whether consolidation made the finished index (CIndexerDoc::ConsolidateIndexes was true).
  bool consolidated = false;
  // The number of names the patterns listed, the limit of 200 not applied.
  int listed_files = 0;
  // A pattern whose directory could not be read, with the system's error number (ENOENT: it
  // does not exist); its listing was empty.
  struct UnreadableDirectory {
    std::string pattern;
    int error_number;
  };
  std::vector<UnreadableDirectory> unreadable_directories;
  // Source paths listed after the 200th (upper-cased), neither scanned nor registered.
  std::vector<std::string> beyond_limit;
  // Two names of one listing that are the same once upper-cased, as "directory + name" each:
  // the build's upper-cased source path would name both, so it guesses neither: none of the
  // names alike is scanned or registered.
  std::vector<std::pair<std::string, std::string>> same_upper_case_names;
  // Listed names that hold a backslash, as "directory + name": as a source path they would
  // name a file in a subdirectory; they are neither scanned nor registered.
  std::vector<std::string> names_with_backslash;
  // Source paths (upper-cased) that the profile's source-file table could not give back as
  // they are (building::SourceFileRegistry::WhyNotRegistrable), with the reason: a search
  // could never find them, so they are neither scanned nor registered.
  struct UnregistrablePath {
    std::string path;
    std::string reason;
  };
  std::vector<UnregistrablePath> unregistrable_paths;
  // Source files that could not be opened (no permission, deleted during the build), with the
  // system's error number: registered without words, as the program always has, but nothing of
  // them is in the index.
  struct UnopenedSource {
    std::string path;
    int error_number;
  };
  std::vector<UnopenedSource> unopened_sources;
  // Partial index files of the index directory that this build did not write (left there by
  // an earlier build that did not finish), merged into the index with the build's own.
  std::vector<std::string> earlier_partial_files;
  // Every pattern the build listed its source files with, in order.
  std::vector<std::string> patterns;
  // Set when the build ran to its end without making an index (BuildFailure). The build has then
  // put back the source-file tables of the application profile and of the index directory's
  // "qvxindex.ini" as they were before it (SourceTableSnapshot), so that the previous index
  // still names its own source files; the caller puts back "Current"/"IndexDir"
  // (KeepPreviousIndexDirectory).
  std::optional<BuildFailure> failure;

  // Whether every source file listed within the limit was scanned: none was refused before
  // the build (the names above) and none failed to open.
  bool ScannedEveryFile() const {
    return same_upper_case_names.empty() && names_with_backslash.empty() &&
           unregistrable_paths.empty() && unopened_sources.empty();
  }
};

// The build that every build command runs once its dialog values are confirmed (and saved to
// the profile, which names the index directory in "Current"/"IndexDir"):
//   0. with the view busy, lock the profile, the index directory and "Current"/"IndexDir"
//      (index_directory_lock.h; another process writing through the profile or there ends the
//      build with platform::InUseError before anything is written), read once under the
//      profile's lock: consolidation and the word list go there, whatever the profile says
//      later. A dictionary directory or index directory whose upper-cased path names two host
//      directories ends the build with platform::AmbiguousPathError;
//   1. list the first phase's patterns; each name, upper-cased and put
//      after `dictionary_directory`, is one source path (a name listed twice is scanned twice),
//      except names that such a path cannot name alone or that the source-file table cannot
//      hold, which are passed over and reported (BuildReport);
//   2. show the progress window; for each source path in order, under the next file ID (one
//      counter through all phases): upper-case it, keep the longest path and name lengths,
//      show it (ui::progress_window::kSourceFile) with its partial index file
//      `index_directory` + "IDX_TEST.%03d" upper-cased (kIndexFile), scan it, write the
//      partial file when the file yielded words and empty the index (the scan of one source
//      file touches nothing else), then register the path under the file ID
//      (building/source_file_registry.h); stop at the 200th file. The window's amount
//      (UserInterface::SetProgressAmount) is the bytes of the source files scanned of all
//      those listed so far;
//   3. the same for the next phase, listed when it begins;
//   4. record the longest lengths; show "作業終了" in kSourceFile and kIndexFile and the
//      consolidation stage in kStage (with the amount of consolidation, store/consolidation.h);
//      list `index_directory` + "IDX_TEST.*" (so partial files of earlier runs are taken too,
//      and reported), hand free memory back to the system and consolidate that list;
//   5. close the progress window, beep and show "Finished!"; judge whether an index was made
//      (BuildReport::failure) and, when none was, put the source-file tables back.
// A listing that cannot be made ends the build with "失敗しました(/_;)". A file error ends it
// by propagating to the caller, with the partial files and profile entries written so far left
// in place and the finished index as it was; so does a source file that the index runs out of
// memory for (platform::FileError "cannot index PATH" with ENOMEM), of which no partial file is
// written. On every way out the progress window is gone and the view is no longer busy. A
// build asked for while a command runs does nothing. An interruption (platform/interruption.h,
// taken between files, within a scan and within consolidation) ends the build like a file
// error: what was written stays, as after a killed process, without temporaries or spill
// files. The report says how far it came and what it met (BuildReport).
BuildReport RunBuild(CommandContext& context, std::string_view dictionary_directory,
                     std::string_view index_directory, const std::vector<BuildPhase>& phases);

// After a build that made no index (report.failure): writes `previous` (what
// "Current"/"IndexDir" held before the build's dialog saved its values) back, so that later
// searches, the word list and merges still use the previous index. Nothing otherwise.
void KeepPreviousIndexDirectory(platform::Profile& application_profile, const BuildReport& report,
                                std::string_view previous);

// "IDX_TEST.%03d" for a file ID.
std::string PartialIndexFileName(int file_id);

}  // namespace shell

#endif  // INDEXER_SHELL_BUILD_LOOP_H_

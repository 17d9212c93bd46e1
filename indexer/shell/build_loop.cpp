#include "shell/build_loop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <set>

#include "building/profile_keys.h"
#include "building/source_file_registry.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/host_path.h"
#include "platform/interruption.h"
#include "platform/memory.h"
#include "platform/scope_exit.h"
#include "platform/shift_jis.h"
#include "platform/windows_path.h"
#include "shell/busy_flag.h"
#include "shell/index_directory_lock.h"
#include "shell/source_scans.h"
#include "shell/source_table_snapshot.h"
#include "ui/progress_window.h"

namespace shell {
namespace {

// Whether a listed name holds a separator, so that a path ending in it names another file.
bool HoldsSeparator(std::string_view name) {
  return !platform::DirectoryPartOf(platform::WithoutDrive(name)).empty();
}

// Lists every pattern in order; each name upper-cased after `directory`, and what the listings
// met noted in `report`. Empty when a listing cannot be made.
std::optional<std::vector<std::string>> ListSourcePaths(CommandContext& context,
                                                        const std::vector<std::string>& patterns,
                                                        std::string_view directory,
                                                        BuildReport& report) {
  std::vector<std::string> paths;
  for (const std::string& pattern : patterns) {
    report.patterns.push_back(pattern);
    std::optional<platform::FileListing> listing = context.ListFiles(pattern);
    if (!listing) return std::nullopt;
    if (listing->directory_error != 0) {
      report.unreadable_directories.push_back({pattern, listing->directory_error});
    }
    const std::vector<std::string>& names = listing->names;
    report.listed_files += static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The listing is in upper-cased order: names that upper-case alike are neighbours. One
      // upper-cased path would name them all, so none is taken.
      const bool alike_before = i > 0 && platform::EqualIgnoringCase(names[i - 1], names[i]);
      const bool alike_after =
          i + 1 < names.size() && platform::EqualIgnoringCase(names[i], names[i + 1]);
      if (alike_before) {
        std::pair<std::string, std::string> alike(std::string(directory) + names[i - 1],
                                                  std::string(directory) + names[i]);
        if (names[i - 1] == names[i]) {
          // Host names whose bytes the code page lacks list alike: they are named by the host.
          if (std::optional<platform::NameClash> clash = platform::FindNameClash(alike.second)) {
            alike = {platform::DisplayHostPath(clash->first),
                     platform::DisplayHostPath(clash->second)};
          }
        }
        report.same_upper_case_names.push_back(std::move(alike));
      }
      if (alike_before || alike_after) continue;
      if (HoldsSeparator(names[i])) {
        report.names_with_backslash.push_back(std::string(directory) + names[i]);
        continue;
      }
      std::string path = std::string(directory) + platform::UpperCased(names[i]);
      const std::string registered = platform::UpperCased(path);
      if (std::optional<std::string> reason =
              building::SourceFileRegistry::WhyNotRegistrable(registered)) {
        report.unregistrable_paths.push_back({registered, *reason});
        continue;
      }
      paths.push_back(std::move(path));
    }
  }
  return paths;
}

// The first reason why a build that ran to its end made no index, if one applies.
// `index_directory` and `merged_filename` are what the build read from the profile when it began.
std::optional<BuildFailure> FailureOf(const BuildReport& report, const std::string& index_directory,
                                      const std::string& merged_filename) {
  using Kind = BuildFailure::Kind;
  for (const BuildReport::UnreadableDirectory& unreadable : report.unreadable_directories) {
    const std::string directory(platform::DirectoryPartOf(unreadable.pattern));
    if (unreadable.error_number == ENOENT || unreadable.error_number == ENOTDIR) {
      return BuildFailure{Kind::kMissingDirectory, directory, unreadable.error_number};
    }
    return BuildFailure{Kind::kUnreadableDirectory, directory, unreadable.error_number};
  }
  if (report.listed_files == 0) return BuildFailure{Kind::kNoMatchingFile, "", 0};
  if (!report.consolidated && !report.ScannedEveryFile()) {
    return BuildFailure{Kind::kNothingScanned, index_directory, 0};
  }
  if (!report.consolidated) {
    if (index_directory.empty() && merged_filename.empty()) {
      return BuildFailure{Kind::kNoIndexDirectory, "", 0};
    }
    return BuildFailure{Kind::kNothingIndexed, index_directory, 0};
  }
  return std::nullopt;
}

// The source files of one phase that the build scans, in order: upper-cased paths, with the
// size of each for the progress window's amount (0 when it cannot be read).
struct PhasePlan {
  std::vector<std::string> paths;
  std::vector<std::uint64_t> sizes;
};

// Lists the patterns of `phase` (ListSourcePaths) and keeps the source paths that the build may
// still scan when its next file ID is `next_file_id`; those beyond the limit of source files are
// noted in `report`. Nothing when a listing cannot be made.
std::optional<PhasePlan> PlanPhase(CommandContext& context, const BuildPhase& phase,
                                   std::string_view dictionary_directory, int next_file_id,
                                   BuildReport& report) {
  std::optional<std::vector<std::string>> sources =
      ListSourcePaths(context, phase.patterns, dictionary_directory, report);
  if (!sources) return std::nullopt;
  const std::size_t room = static_cast<std::size_t>(std::max(kMaxSourceFiles - next_file_id, 0));
  PhasePlan plan;
  for (std::string& path : *sources) {
    if (plan.paths.size() < room) {
      platform::UpperCaseInPlace(path);
      plan.sizes.push_back(platform::FileSize(path).value_or(0));
      plan.paths.push_back(std::move(path));
    } else {
      report.beyond_limit.push_back(platform::UpperCased(path));
    }
  }
  return plan;
}

// The partial index files of `index_directory` to consolidate, as upper-cased paths: those of
// this build (named in `written_names`, upper-cased) and any that an earlier build left there,
// which are noted in `report`. Nothing when the listing cannot be made.
std::optional<std::vector<std::string>> ListPartialFiles(CommandContext& context,
                                                         std::string_view index_directory,
                                                         const std::set<std::string>& written_names,
                                                         BuildReport& report) {
  std::optional<platform::FileListing> partial_files =
      context.ListFiles(std::string(index_directory) + "IDX_TEST.*");
  if (!partial_files) return std::nullopt;
  std::vector<std::string> partial_paths;
  for (const std::string& name : partial_files->names) {
    partial_paths.push_back(std::string(index_directory) + platform::UpperCased(name));
    if (!written_names.contains(platform::UpperCased(name))) {
      report.earlier_partial_files.push_back(partial_paths.back());
    }
  }
  return partial_paths;
}

}  // namespace

void KeepPreviousIndexDirectory(platform::Profile& application_profile, const BuildReport& report,
                                std::string_view previous) {
  if (!report.failure) return;
  if (building::ReadString(application_profile, building::profile_keys::kCurrentIndexDir) ==
      previous) {
    return;
  }
  building::WriteString(application_profile, building::profile_keys::kCurrentIndexDir, previous);
}

std::string PartialIndexFileName(int file_id) {
  char name[32];
  std::snprintf(name, sizeof name, "IDX_TEST.%03d", file_id);
  return name;
}

BuildReport RunBuild(CommandContext& context, std::string_view dictionary_directory,
                     std::string_view index_directory, const std::vector<BuildPhase>& phases) {
  namespace progress = ui::progress_window;
  BuildReport report;
  if (!context.IsCommandEnabled()) return report;
  ScopedBusyFlag busy(context.busy_flag());
  platform::Profile& profile = context.application_profile();
  WriterLocks locks(profile);
  locks.Add(index_directory);
  // Consolidation writes into "Current"/"IndexDir", which the dialog has set to the same.
  const ConsolidationTarget target = LockConsolidationTarget(profile, locks);
  // The source paths are upper-cased: a dictionary directory whose upper-cased path names two
  // would read the files of the other one.
  platform::RefuseNameClash(dictionary_directory);
  CIndexerDoc& document = context.document();
  // A build that ends early keeps no words of a half-done file in memory.
  const platform::ScopeExit empty_index([&document] { document.index().Reset(); });
  building::SourceFileRegistry registry(context.profiles(), index_directory);
  // What the registrations overwrite, for a build that makes no index.
  const SourceTableSnapshot application_table(context.application_profile());
  const SourceTableSnapshot index_table(context.profiles().Named(registry.index_profile_path()));

  int file_id = 0;
  std::int32_t longest_path = 0;
  std::int32_t longest_name = 0;
  std::uint64_t scanned_bytes = 0;
  std::set<std::string> written_partial_names;  // upper-cased
  ScopedProgressWindow progress_window(context.ui());
  auto fail_listing = [&] {
    progress_window.Destroy();
    context.ReportListingFailure();
    return report;
  };

  const ScanOptions scan_options{context.jobs()};
  // The registrations replace the two profiles once per source file; they are written to disk
  // once, before consolidation (or on the way out of a build that ends before), not twice per
  // file. Consolidation's own writes are not deferred: its record of consumed partial files
  // must be on disk before the first of them goes.
  std::optional<platform::ScopedDeferredSync> registrations(std::in_place);
  for (const BuildPhase& phase : phases) {
    std::optional<PhasePlan> plan =
        PlanPhase(context, phase, dictionary_directory, file_id, report);
    if (!plan) return fail_listing();
    progress_window.Create();  // once the first phase is listed
    // The amount shown: bytes of the source files scanned of those this build will scan so far.
    std::uint64_t total_bytes = scanned_bytes;
    for (const std::uint64_t size : plan->sizes) total_bytes += size;
    progress_window.SetAmount(scanned_bytes, total_bytes);
    std::vector<SourceScanTask> tasks;
    for (std::size_t i = 0; i < plan->paths.size(); ++i) {
      const std::string& path = plan->paths[i];
      longest_path = std::max(longest_path, static_cast<std::int32_t>(path.size()));
      longest_name =
          std::max(longest_name, static_cast<std::int32_t>(platform::BaseNameOf(path).size()));
      tasks.push_back(SourceScanTask{
          path, static_cast<std::int16_t>(file_id),
          platform::UpperCased(std::string(index_directory) + PartialIndexFileName(file_id)),
          plan->sizes[i]});
      ++file_id;
    }
    RunSourceScans(
        document, phase.rule, scan_options, tasks,
        [&](const SourceScanTask& task) {
          progress_window.SetText(progress::kSourceFile, task.path);
          progress_window.SetText(progress::kIndexFile, task.partial_path);
        },
        [&](const SourceScanTask& task, const SourceScan& scanned) {
          if (scanned.open_error != 0) {
            report.unopened_sources.push_back({task.path, scanned.open_error});
          }
          if (scanned.wrote_partial_file) {
            written_partial_names.insert(PartialIndexFileName(task.file_id));
          }
          registry.Register(task.file_id, task.path);
          scanned_bytes += task.size;
          progress_window.SetAmount(scanned_bytes, total_bytes);
        });
  }
  progress_window.Create();  // for a build of no phase

  registry.RecordLengths(longest_path, longest_name);
  registrations->Sync();
  registrations.reset();

  progress_window.SetText(progress::kSourceFile, progress::FinishedText());
  progress_window.SetText(progress::kIndexFile, progress::FinishedText());
  progress_window.SetText(progress::kStage, progress::ConsolidationStageText());
  std::optional<std::vector<std::string>> partial_paths =
      ListPartialFiles(context, index_directory, written_partial_names, report);
  if (!partial_paths) return fail_listing();
  platform::ReturnFreeMemoryToSystem();
  report.consolidated = document.ConsolidateIndexes(*partial_paths, target.index_directory,
                                                    target.merged_filename, context.jobs());

  progress_window.Destroy();
  context.ui().Beep();
  context.ui().ShowMessage("Finished!");
  report.finished = true;
  report.failure = FailureOf(report, target.index_directory, target.merged_filename);
  if (report.failure) {
    application_table.Restore(context.application_profile());
    index_table.Restore(context.profiles().Named(registry.index_profile_path()));
  }
  return report;
}

}  // namespace shell

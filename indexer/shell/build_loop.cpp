#include "shell/build_loop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <future>
#include <optional>
#include <utility>

#include "building/profile_keys.h"
#include "building/source_file_registry.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/interruption.h"
#include "platform/memory.h"
#include "platform/progress_window.h"
#include "platform/scope_exit.h"
#include "platform/shift_jis.h"
#include "platform/windows_path.h"
#include "shell/busy_flag.h"
#include "shell/index_directory_lock.h"
#include "store/index_file_writer.h"
#include "store/index_tree.h"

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
    std::optional<platform::FileListing> listing = context.ListFiles(pattern);
    if (!listing) return std::nullopt;
    if (listing->directory_error != 0) {
      report.unreadable_directories.push_back({pattern, listing->directory_error});
    }
    const std::vector<std::string>& names = listing->names;
    report.listed_files += static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string upper = platform::UpperCased(names[i]);
      // The listing is in upper-cased order: names that upper-case alike are neighbours.
      if (i > 0 && platform::EqualIgnoringCase(names[i - 1], names[i])) {
        report.same_upper_case_names.emplace_back(std::string(directory) + names[i - 1],
                                                  std::string(directory) + names[i]);
      }
      if (HoldsSeparator(names[i])) {
        report.names_with_backslash.push_back(std::string(directory) + names[i]);
      }
      paths.push_back(std::string(directory) + upper);
    }
  }
  return paths;
}

// The partial file of one source file written on a thread of its own while the build scans the
// next source file, and that file's registration, which follows the write.
class BackgroundPartialWrite {
 public:
  BackgroundPartialWrite() = default;
  BackgroundPartialWrite(const BackgroundPartialWrite&) = delete;
  BackgroundPartialWrite& operator=(const BackgroundPartialWrite&) = delete;
  ~BackgroundPartialWrite() {
    if (writing_.valid()) writing_.wait();  // on the way out of a failed build
  }

  bool busy() const { return writing_.valid(); }

  // Takes the tree of `index` (which is left empty) and starts writing it to `partial_path`;
  // Finish() later registers `source_path` under `file_id`.
  void Start(store::CStringTreeIndex& index, std::string partial_path, std::int16_t file_id,
             std::string source_path) {
    tree_.SwapTrees(index);
    partial_path_ = std::move(partial_path);
    file_id_ = file_id;
    source_path_ = std::move(source_path);
    writing_ = std::async(std::launch::async, [this] {
      // No message-pump step here: the window belongs to the thread that scans.
      store::WriteIndexFile(tree_, partial_path_, false);
    });
  }

  // Waits for the write, then registers its source file and empties the tree. A write error is
  // thrown here, with nothing registered, as the write would have thrown it in its turn.
  void Finish(building::SourceFileRegistry& registry) {
    if (!writing_.valid()) return;
    std::future<void> writing = std::move(writing_);
    const platform::ScopeExit release([this] { tree_.ResetAndReleaseMemory(); });
    writing.get();
    registry.Register(file_id_, source_path_);
  }

 private:
  store::CStringTreeIndex tree_;
  std::string partial_path_;
  std::int16_t file_id_ = 0;
  std::string source_path_;
  std::future<void> writing_;
};

}  // namespace

std::string PartialIndexFileName(int file_id) {
  char name[32];
  std::snprintf(name, sizeof name, "IDX_TEST.%03d", file_id);
  return name;
}

BuildReport RunBuild(CommandContext& context, std::string_view dictionary_directory,
                     std::string_view index_directory, const std::vector<BuildPhase>& phases) {
  namespace progress = platform::progress_window;
  BuildReport report;
  if (!context.IsCommandEnabled()) return report;
  ScopedBusyFlag busy(context.busy_flag());
  // Consolidation writes into "Current"/"IndexDir", which the dialog has set to the same.
  const platform::DirectoryLock index_lock = LockIndexDirectory(index_directory);
  const platform::DirectoryLock current_lock = LockIndexDirectory(building::ReadString(
      context.application_profile(), building::profile_keys::kCurrentIndexDir));
  CIndexerDoc& document = context.document();
  // A build that ends early keeps no words of a half-done file in memory.
  const platform::ScopeExit empty_index([&document] { document.index().Reset(); });
  building::SourceFileRegistry registry(context.profiles(), index_directory);

  int file_id = 0;
  std::int32_t longest_path = 0;
  std::int32_t longest_name = 0;
  std::uint64_t scanned_bytes = 0;
  std::uint64_t largest_source = 0;
  ScopedProgressWindow progress_window(context.ui());
  // The partial file of the last source file may still be written, and its source file not
  // registered, while the next one is scanned (see below). Every way out waits for it first.
  BackgroundPartialWrite background;
  auto fail_listing = [&] {
    background.Finish(registry);
    progress_window.Destroy();
    context.ReportListingFailure();
    return report;
  };

  for (const BuildPhase& phase : phases) {
    std::optional<std::vector<std::string>> sources =
        ListSourcePaths(context, phase.patterns, dictionary_directory, report);
    if (!sources) return fail_listing();
    progress_window.Create();  // once the first phase is listed
    // The amount shown: bytes of the source files scanned of those this build will scan so far.
    std::vector<std::uint64_t> sizes;
    for (std::size_t i = 0; i < sources->size() && file_id + static_cast<int>(i) < kMaxSourceFiles;
         ++i) {
      platform::UpperCaseInPlace((*sources)[i]);
      sizes.push_back(platform::FileSize((*sources)[i]).value_or(0));
    }
    for (std::size_t i = sizes.size(); i < sources->size(); ++i) {
      report.beyond_limit.push_back(platform::UpperCased((*sources)[i]));
    }
    std::uint64_t total_bytes = scanned_bytes;
    for (const std::uint64_t size : sizes) {
      total_bytes += size;
      largest_source = std::max(largest_source, size);
    }
    progress_window.SetAmount(scanned_bytes, total_bytes);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      std::string& path = (*sources)[i];
      longest_path = std::max(longest_path, static_cast<std::int32_t>(path.size()));
      longest_name =
          std::max(longest_name, static_cast<std::int32_t>(platform::BaseNameOf(path).size()));
      std::string partial_path =
          platform::UpperCased(std::string(index_directory) + PartialIndexFileName(file_id));
      progress_window.SetText(progress::kSourceFile, path);
      progress_window.SetText(progress::kIndexFile, partial_path);

      const auto id = static_cast<std::int16_t>(file_id);
      try {
        platform::CheckInterruption();
        (document.*phase.scan)(path, id);
      } catch (...) {
        // What came before the scan comes first, its errors too.
        background.Finish(registry);
        throw;
      }
      // The files before this one are written and registered before its own partial file.
      background.Finish(registry);
      if (document.scanner().ran_out_of_memory()) {
        // Half a file's words would make an index that silently lacks the rest.
        throw platform::FileError(path, "index", ENOMEM);
      }
      // The tree is written while the next file is scanned, on the second processor, when the
      // two trees together stay within what the largest source file of the build needs alone
      // (memory follows the size of a source file): the build's peak stays set by its largest
      // file. The files written and their order are the same either way.
      const bool next_scanned = i + 1 < sizes.size() && file_id + 1 < kMaxSourceFiles;
      if (!document.index().IsEmpty() && next_scanned &&
          sizes[i] + sizes[i + 1] <= largest_source) {
        background.Start(document.index(), std::move(partial_path), id, path);
      } else {
        if (!document.index().IsEmpty()) document.SaveIndexFile(partial_path);
        registry.Register(id, path);
      }
      ++file_id;
      document.index().Reset();
      scanned_bytes += sizes[i];
      progress_window.SetAmount(scanned_bytes, total_bytes);
    }
  }
  background.Finish(registry);
  progress_window.Create();  // for a build of no phase

  registry.RecordLengths(longest_path, longest_name);

  progress_window.SetText(progress::kSourceFile, progress::FinishedText());
  progress_window.SetText(progress::kIndexFile, progress::FinishedText());
  progress_window.SetText(progress::kStage, progress::ConsolidationStageText());
  std::optional<platform::FileListing> partial_files =
      context.ListFiles(std::string(index_directory) + "IDX_TEST.*");
  if (!partial_files) return fail_listing();
  std::vector<std::string> partial_paths;
  for (const std::string& name : partial_files->names) {
    partial_paths.push_back(std::string(index_directory) + platform::UpperCased(name));
  }
  platform::ReturnFreeMemoryToSystem();
  report.consolidated = document.ConsolidateIndexes(partial_paths);

  progress_window.Destroy();
  context.ui().Beep();
  context.ui().ShowMessage("Finished!");
  report.finished = true;
  return report;
}

}  // namespace shell

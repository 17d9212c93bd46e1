#include "shell/build_loop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "building/source_file_registry.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/memory.h"
#include "platform/progress_window.h"
#include "platform/scope_exit.h"
#include "platform/shift_jis.h"
#include "platform/windows_path.h"
#include "shell/busy_flag.h"

namespace shell {
namespace {

// Lists every pattern in order; each name upper-cased after `directory`. Empty when a listing
// cannot be made.
std::optional<std::vector<std::string>> ListSourcePaths(CommandContext& context,
                                                        const std::vector<std::string>& patterns,
                                                        std::string_view directory) {
  std::vector<std::string> paths;
  for (const std::string& pattern : patterns) {
    std::optional<std::vector<std::string>> names = context.ListFiles(pattern);
    if (!names) return std::nullopt;
    for (const std::string& name : *names) {
      paths.push_back(std::string(directory) + platform::UpperCased(name));
    }
  }
  return paths;
}

}  // namespace

std::string PartialIndexFileName(int file_id) {
  char name[32];
  std::snprintf(name, sizeof name, "IDX_TEST.%03d", file_id);
  return name;
}

bool RunBuild(CommandContext& context, std::string_view dictionary_directory,
              std::string_view index_directory, const std::vector<BuildPhase>& phases) {
  namespace progress = platform::progress_window;
  if (!context.IsCommandEnabled()) return false;
  ScopedBusyFlag busy(context.busy_flag());
  CIndexerDoc& document = context.document();
  // A build that ends early keeps no words of a half-done file in memory.
  const platform::ScopeExit empty_index([&document] { document.index().Reset(); });
  building::SourceFileRegistry registry(context.profiles(), index_directory);

  int file_id = 0;
  std::int32_t longest_path = 0;
  std::int32_t longest_name = 0;
  std::uint64_t scanned_bytes = 0;
  ScopedProgressWindow progress_window(context.ui());
  auto fail_listing = [&] {
    progress_window.Destroy();
    context.ReportListingFailure();
    return false;
  };

  for (const BuildPhase& phase : phases) {
    std::optional<std::vector<std::string>> sources =
        ListSourcePaths(context, phase.patterns, dictionary_directory);
    if (!sources) return fail_listing();
    progress_window.Create();  // once the first phase is listed
    // The amount shown: bytes of the source files scanned of those this build will scan so far.
    std::vector<std::uint64_t> sizes;
    for (std::size_t i = 0; i < sources->size() && file_id + static_cast<int>(i) < kMaxSourceFiles;
         ++i) {
      platform::UpperCaseInPlace((*sources)[i]);
      sizes.push_back(platform::FileSize((*sources)[i]).value_or(0));
    }
    std::uint64_t total_bytes = scanned_bytes;
    for (const std::uint64_t size : sizes) total_bytes += size;
    progress_window.SetAmount(scanned_bytes, total_bytes);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      std::string& path = (*sources)[i];
      longest_path = std::max(longest_path, static_cast<std::int32_t>(path.size()));
      longest_name =
          std::max(longest_name, static_cast<std::int32_t>(platform::BaseNameOf(path).size()));
      const std::string partial_path =
          platform::UpperCased(std::string(index_directory) + PartialIndexFileName(file_id));
      progress_window.SetText(progress::kSourceFile, path);
      progress_window.SetText(progress::kIndexFile, partial_path);

      const auto id = static_cast<std::int16_t>(file_id);
      (document.*phase.scan)(path, id);
      if (document.scanner().ran_out_of_memory()) {
        // Half a file's words would make an index that silently lacks the rest.
        throw platform::FileError(path, "index", ENOMEM);
      }
      if (!document.index().IsEmpty()) document.SaveIndexFile(partial_path);
      registry.Register(id, path);
      ++file_id;
      document.index().Reset();
      scanned_bytes += sizes[i];
      progress_window.SetAmount(scanned_bytes, total_bytes);
    }
  }
  progress_window.Create();  // for a build of no phase

  registry.RecordLengths(longest_path, longest_name);

  progress_window.SetText(progress::kSourceFile, progress::FinishedText());
  progress_window.SetText(progress::kIndexFile, progress::FinishedText());
  progress_window.SetText(progress::kStage, progress::ConsolidationStageText());
  std::optional<std::vector<std::string>> partial_names =
      context.ListFiles(std::string(index_directory) + "IDX_TEST.*");
  if (!partial_names) return fail_listing();
  std::vector<std::string> partial_paths;
  for (const std::string& name : *partial_names) {
    partial_paths.push_back(std::string(index_directory) + platform::UpperCased(name));
  }
  platform::ReturnFreeMemoryToSystem();
  document.ConsolidateIndexes(partial_paths);

  progress_window.Destroy();
  context.ui().Beep();
  context.ui().ShowMessage("Finished!");
  return true;
}

}  // namespace shell

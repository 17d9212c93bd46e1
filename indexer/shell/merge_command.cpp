#include "shell/merge_command.h"

#include "building/profile_keys.h"
#include "platform/shift_jis.h"
#include "shell/busy_flag.h"
#include "shell/index_directory_lock.h"
#include "ui/ui_text.h"

namespace shell {

bool RunMergeCommand(CommandContext& context) {
  if (!context.IsCommandEnabled()) return false;
  ScopedBusyFlag busy(context.busy_flag());
  platform::Profile& profile = context.application_profile();
  WriterLocks locks(profile);
  // Both directories are read once, under the profile's lock, and used to the end.
  const std::string directory =
      building::ReadString(profile, building::profile_keys::kFengIndexDir);
  locks.Add(directory);
  const ConsolidationTarget target = LockConsolidationTarget(profile, locks);
  std::optional<platform::FileListing> listing = context.ListFiles(directory + "IDX_TEST.*");
  if (!listing) {
    context.ReportListingFailure();
    return false;
  }
  std::vector<std::string> paths;
  for (const std::string& name : listing->names) {
    paths.push_back(platform::UpperCased(directory + name));
  }

  // A consolidation killed while it deleted the partial files it had put into the index has
  // just been finished by taking the locks: that was the merge to do.
  const bool merged = (paths.empty() && locks.finished_consolidation()) ||
                      context.document().ConsolidateIndexes(paths, target.index_directory,
                                                            target.merged_filename, context.jobs());
  context.ui().Beep();
  context.ui().ShowMessage(merged ? ui::Cp932Text("マージ完了!!")
                                  : ui::Cp932Text("マージに失敗しました(;_;)"));
  return merged;
}

}  // namespace shell

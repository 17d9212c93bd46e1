#include "shell/dump_command.h"

#include "building/profile_keys.h"
#include "building/source_file_registry.h"
#include "platform/current_directory.h"
#include "platform/windows_path.h"
#include "shell/busy_flag.h"
#include "shell/index_directory_lock.h"
#include "store/index_dump.h"

namespace shell {

void RunDumpCommand(CommandContext& context) {
  if (!context.IsCommandEnabled()) return;
  ScopedBusyFlag busy(context.busy_flag());
  platform::Profile& profile = context.application_profile();
  WriterLocks locks(profile);
  // The command makes the index directory the current one; a relative value is anchored first,
  // or the files would be looked for one level too deep.
  const std::string directory =
      platform::AnchoredPath(building::ReadString(profile, building::profile_keys::kFengIndexDir),
                             platform::CurrentDirectoryPrefix());
  locks.Add(directory);
  platform::ChangeCurrentDirectory(directory);
  store::DumpIndexFiles(directory, [&profile](int file_id) {
    return building::SourceFileRegistry::SourcePathOf(profile, file_id);
  });
}

}  // namespace shell

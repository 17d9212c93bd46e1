#include "shell/word_list_command.h"

#include "building/profile_keys.h"
#include "platform/ui_text.h"
#include "shell/index_directory_lock.h"

namespace shell {

bool RunWordListCommand(CommandContext& context) {
  if (!context.IsCommandEnabled()) return false;
  const platform::DirectoryLock lock = LockIndexDirectory(building::ReadString(
      context.application_profile(), building::profile_keys::kCurrentIndexDir));
  const bool written = context.document().WriteWordList();
  context.ui().ShowMessage(platform::Cp932Text("終了しました"));
  return written;
}

}  // namespace shell

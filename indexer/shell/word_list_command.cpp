#include "shell/word_list_command.h"

#include "building/profile_keys.h"
#include "platform/ui_text.h"
#include "shell/index_directory_lock.h"

namespace shell {

bool RunWordListCommand(CommandContext& context) {
  if (!context.IsCommandEnabled()) return false;
  WriterLocks locks(context.application_profile());
  const std::string directory = building::ReadString(context.application_profile(),
                                                     building::profile_keys::kCurrentIndexDir);
  locks.Add(directory);
  const bool written = context.document().WriteWordList(directory);
  context.ui().ShowMessage(platform::Cp932Text("終了しました"));
  return written;
}

}  // namespace shell

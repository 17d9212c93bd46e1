/*
 * Runs the word-list command: reads the current index directory from the profile, locks it beside
 * the profile, has the document write the word list there, and reports the outcome in a message.
 */
#include "shell/word_list_command.h"

#include <string>

#include "building/profile_keys.h"
#include "shell/file_error_text.h"
#include "shell/index_directory_lock.h"
#include "store/word_list.h"
#include "ui/ui_text.h"

namespace shell {

bool RunWordListCommand(CommandContext& context) {
  if (!context.IsCommandEnabled()) return false;
  // The profile is locked before the directory is read from it, so the directory used is the one
  // the lock covers.
  WriterLocks locks(context.application_profile());
  const std::string directory =
      building::ReadString(context.application_profile(), building::profile_keys::kCurrentIndexDir);
  if (directory.empty()) {
    context.ui().ShowMessage(
        ui::Cp932Text("インデックスディレクトリが決まっていません(まだインデックスを作成し"
                      "ていません)。単語リストは書き込まれませんでした。"),
        ui::MessageIcon::kWarning);
    return false;
  }
  locks.Add(directory);
  if (!context.document().WriteWordList(directory)) {
    context.ui().ShowMessage(
        HostFormOf(directory + std::string(store::kWordListFileName)) +
            ui::Cp932Text(" を作成できません。単語リストは書き込まれませんでした。"),
        ui::MessageIcon::kWarning);
    return false;
  }
  context.ui().ShowMessage(ui::Cp932Text("終了しました"));
  return true;
}

}  // namespace shell

#include "cli/index_commands.h"

#include <string>

#include "building/profile_keys.h"
#include "shell/dump_command.h"
#include "shell/merge_command.h"
#include "shell/word_list_command.h"
#include "store/word_list.h"

namespace cli {
namespace {

// The window's word list and dump take an empty index directory for the current directory and
// write there, replacing files of those names; a script is refused instead. True when the
// profile names a directory.
bool NamesIndexDirectory(Session& session, const building::ProfileKey& key) {
  if (!building::ReadString(session.context.application_profile(), key).empty()) return true;
  session.ui.ReportError("no index directory: " + std::string(key.section) + "/" +
                         std::string(key.key) +
                         " of the profile is empty (a build sets it); nothing was written");
  return false;
}

}  // namespace

ExitStatus RunMergeCommand(Session& session) {
  return shell::RunMergeCommand(session.context) ? ExitStatus::kSuccess : ExitStatus::kFailed;
}

ExitStatus RunWordListCommand(Session& session) {
  if (!NamesIndexDirectory(session, building::profile_keys::kCurrentIndexDir)) {
    return ExitStatus::kFailed;
  }
  if (shell::RunWordListCommand(session.context)) return ExitStatus::kSuccess;
  // The window's command shows its message either way; a script must learn that nothing was
  // written.
  session.ui.ReportError("cannot write the word list " +
                         building::ReadString(session.context.application_profile(),
                                              building::profile_keys::kCurrentIndexDir) +
                         std::string(store::kWordListFileName));
  return ExitStatus::kFailed;
}

ExitStatus RunDumpCommand(Session& session) {
  if (!NamesIndexDirectory(session, building::profile_keys::kFengIndexDir)) {
    return ExitStatus::kFailed;
  }
  shell::RunDumpCommand(session.context);
  return ExitStatus::kSuccess;
}

}  // namespace cli

/*
 * Builds what one indexer-cli run shares: the disk profiles, the console interface, the document
 * and the command context. RememberTagForm stores the dialog's tag-form setting and turns a
 * profile write error into a warning.
 */
#include "cli/session.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "building/profile_keys.h"
#include "platform/file_error.h"

namespace cli {
namespace {

// isatty returns 1 only when stderr is a terminal.
bool StderrIsTerminal() { return ::isatty(::fileno(stderr)) == 1; }

ui::ConsoleUserInterface::Options ConsoleOptions(bool quiet, bool terminal) {
  ui::ConsoleUserInterface::Options options;
  options.stream = stderr;
  options.quiet = quiet;
  options.terminal = terminal;
  return options;
}

}  // namespace

// Members are built in their declaration order, and document and context take disk_profiles_ and
// ui. Those must therefore stay declared above them in the class.
Session::Session(Options options)
    : host_current_directory_(std::move(options.host_current_directory)),
      shows_progress_(!options.quiet && StderrIsTerminal()),
      disk_profiles_(std::move(options.profile_host_path)),
      ui(ConsoleOptions(options.quiet, StderrIsTerminal())),
      document(disk_profiles_.Application(), ui),
      context(document, disk_profiles_, ui),
      pump_(&ui) {}

void Session::RememberTagForm(bool tag_form) {
  try {
    building::WriteInt(context.application_profile(), building::profile_keys::kOptionTagForm,
                       tag_form ? 1 : 0);
  } catch (const platform::FileError& error) {
    // Only FileError is caught; any other exception still propagates to the caller.
    ui.ReportWarning(std::string(error.what()) +
                     "; the tag form is not recorded, the search goes on");
  }
}

}  // namespace cli

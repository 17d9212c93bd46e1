/*
 * Wraps the console user interface and passes each call straight through to it, adding three
 * things on top: a flag set when a message with the warning icon is shown, a counter that rewrites
 * each source-file progress text as "file N of M: PATH", and one-line "error:" and "warning:"
 * reports. The counter uses the count given to ExpectSourceFiles; while that count is 0,
 * source-file text passes through unchanged.
 */
#include "cli/cli_user_interface.h"

#include <algorithm>

#include "ui/progress_window.h"

namespace cli {

CliUserInterface::CliUserInterface(ui::ConsoleUserInterface::Options options) : console_(options) {}

void CliUserInterface::ShowMessage(std::string_view text, ui::MessageIcon icon) {
  // The flag is only ever set, never cleared, so WarningShown stays true for the rest of this
  // object's life.
  if (icon == ui::MessageIcon::kWarning) warning_shown_ = true;
  console_.ShowMessage(text, icon);
}

void CliUserInterface::CreateProgressWindow() {
  // Only the shown-files counter restarts here; expected_files_ keeps whatever ExpectSourceFiles
  // last set.
  files_shown_ = 0;
  console_.CreateProgressWindow();
}

void CliUserInterface::SetProgressText(int control_id, std::string_view text) {
  // The build names each source file in kSourceFile, then "作業終了" there when it consolidates
  // (the console then shows the stage text of kStage).
  if (control_id != ui::progress_window::kSourceFile || expected_files_ <= 0 ||
      text == ui::progress_window::FinishedText()) {
    console_.SetProgressText(control_id, text);
    return;
  }
  ++files_shown_;
  // The total never drops below the count: with 7 expected and an 8th file named, the line reads
  // "file 8 of 8: ".
  std::string line = "file " + std::to_string(files_shown_) + " of " +
                     std::to_string(std::max(expected_files_, files_shown_)) + ": ";
  line += text;
  console_.SetProgressText(control_id, line);
}

void CliUserInterface::ReportWarning(std::string_view text) {
  DestroyProgressWindow();
  // This goes to the console directly, not through ShowMessage, so it does not set warning_shown_.
  console_.ShowMessage(text, ui::MessageIcon::kWarning);
}

void CliUserInterface::ReportError(std::string_view text) {
  DestroyProgressWindow();
  std::string line = "error: ";
  line += text;
  console_.ShowMessage(line);
}

}  // namespace cli

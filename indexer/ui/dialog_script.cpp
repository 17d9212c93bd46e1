/*
 * DialogDriver turns each scripted action into a change of the dialog's controls followed by the
 * event its logic would get, and refuses once the dialog has ended; DialogScripts::Run pairs the
 * next queued script with a dialog, opens it, plays the script and makes sure the dialog ends
 * however the script does.
 */
#include "ui/dialog_script.h"

#include <stdexcept>
#include <string>

#include "platform/scope_exit.h"

namespace ui {

void DialogDriver::RequireOpen() const {
  if (!dialog_.is_open()) {
    throw std::logic_error("dialog " + std::to_string(dialog_.template_id()) +
                           " has already ended");
  }
}

void DialogDriver::Type(int control_id, std::string_view text) {
  RequireOpen();
  controls().SetText(control_id, text);
}

void DialogDriver::Click(int control_id) {
  RequireOpen();
  dialog_.Command(control_id, ControlEvent::kClicked);
}

void DialogDriver::SetCheck(int control_id, int state) {
  RequireOpen();
  // The state is stored before the click, so a handler that reads its members back sees the new
  // state.
  controls().SetCheck(control_id, state);
  dialog_.Command(control_id, ControlEvent::kClicked);
}

void DialogDriver::Select(int control_id, int index) {
  RequireOpen();
  controls().SetSelection(control_id, index);
  dialog_.Command(control_id, ControlEvent::kSelectionChanged);
}

void DialogDriver::DoubleClick(int control_id, int index) {
  RequireOpen();
  controls().SetSelection(control_id, index);
  dialog_.Command(control_id, ControlEvent::kDoubleClicked);
}

void DialogDriver::Close() {
  RequireOpen();
  dialog_.Close();
}

DialogResult DialogScripts::Run(Dialog& dialog, UserInterface& ui) {
  DialogScript script;
  if (!scripts_.empty()) {
    // The script is taken off the queue before the dialog opens, so a dialog opened from this
    // one's handlers takes the script after it.
    script = std::move(scripts_.front());
    scripts_.pop_front();
  }
  // Finish runs on every way out, a throwing script included.
  const platform::ScopeExit finish([&dialog] { dialog.Finish(); });
  dialog.Open(ui);
  if (dialog.is_open() && script) {
    DialogDriver driver(dialog);
    script(driver);
  }
  if (dialog.is_open()) dialog.Close();
  // If OnCancel refused the close box, the dialog is still open and counts as cancelled.
  DialogResult result = dialog.is_open() ? DialogResult::kCancel : dialog.result();
  return result;
}

}  // namespace ui

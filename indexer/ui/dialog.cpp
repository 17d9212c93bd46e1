/*
 * Models dialogs without a window system. DataExchange copies values between a dialog's members
 * and its DialogControls in one direction. Open registers the dialog as an observer of its
 * controls and calls OnInitDialog. Command and Close pass the user's actions to the handlers while
 * the dialog is open. EndDialog only records a result, so the run ends after the current handler
 * returns. Finish cancels a run that has not ended and detaches the dialog. Text changes in the
 * controls come back as kTextChanged commands, including changes made by the dialog's own code.
 */
#include "ui/dialog.h"

#include "platform/shift_jis.h"

namespace ui {

void DataExchange::Text(int control_id, std::string& member) {
  if (to_members_) {
    member = controls_.Text(control_id);
  } else {
    controls_.SetText(control_id, member);
  }
}

void DataExchange::Check(int control_id, int& member) {
  if (to_members_) {
    member = controls_.Check(control_id);
  } else {
    controls_.SetCheck(control_id, member);
  }
}

void DataExchange::SelectedItem(int control_id, std::string& member) {
  if (to_members_) {
    member = controls_.SelectedItem(control_id);
    return;
  }
  // An empty member, or an item list with no match, leaves the list box with no selection.
  int selection = DialogControls::kNoSelection;
  if (!member.empty()) {
    const std::vector<std::string>& items = controls_.Items(control_id);
    for (std::size_t i = 0; i < items.size(); ++i) {
      // The item must be at least as long as the member and begin with it: "abc" selects "ABCD"
      // but not "AB".
      if (items[i].size() >= member.size() &&
          platform::EqualIgnoringCase(std::string_view(items[i]).substr(0, member.size()),
                                      member)) {
        selection = static_cast<int>(i);
        break;
      }
    }
  }
  controls_.SetSelection(control_id, selection);
}

Dialog::~Dialog() {
  // The dialog stops observing first, so the controls never call into a destroyed dialog.
  if (observing_) controls_.RemoveObserver(this);
}

DialogResult Dialog::DoModal(UserInterface& ui) { return ui.RunModal(*this); }

void Dialog::Open(UserInterface& ui) {
  ui_ = &ui;
  ended_ = false;
  // Every run starts as kCancel, so a run that ends without EndDialog reports a cancel.
  result_ = DialogResult::kCancel;
  // The flag prevents a second registration, which would deliver each text change twice.
  if (!observing_) {
    controls_.AddObserver(this);
    observing_ = true;
  }
  OnInitDialog();
}

void Dialog::Command(int control_id, ControlEvent event) {
  if (!is_open()) return;
  if (event == ControlEvent::kClicked && control_id == kOkButton) {
    OnOK();
  } else if (event == ControlEvent::kClicked && control_id == kCancelButton) {
    OnCancel();
  } else {
    OnControlEvent(control_id, event);
  }
}

void Dialog::Close() {
  // Close goes through OnCancel, so an override can keep the dialog open.
  if (is_open()) OnCancel();
}

void Dialog::Finish() {
  // A dialog that has already ended keeps its own result.
  if (is_open()) EndDialog(DialogResult::kCancel);
  if (observing_) {
    controls_.RemoveObserver(this);
    observing_ = false;
  }
  // With no user interface, is_open is false, so later commands are ignored.
  ui_ = nullptr;
}

void Dialog::OnInitDialog() { UpdateData(false); }

void Dialog::OnOK() {
  UpdateData(true);
  EndDialog(DialogResult::kOk);
}

void Dialog::OnCancel() { EndDialog(DialogResult::kCancel); }

void Dialog::OnControlEvent(int, ControlEvent) {}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::UpdateData(bool to_members) {
  DataExchange exchange(controls_, to_members);
  DoDataExchange(exchange);
}

void Dialog::EndDialog(DialogResult result) {
  // The current handler keeps running; only the commands that come after it are ignored.
  ended_ = true;
  result_ = result;
}

// Valid only between Open and Finish, while the user interface pointer is set.
void Dialog::ShowMessage(std::string_view text, MessageIcon icon) { ui_->ShowMessage(text, icon); }

void Dialog::Beep() { ui_->Beep(); }

void Dialog::OnTextChanged(int control_id) {
  // Open makes the dialog open before OnInitDialog, so the controls it fills there also reach
  // OnControlEvent as kTextChanged.
  if (is_open()) Command(control_id, ControlEvent::kTextChanged);
}

}  // namespace ui

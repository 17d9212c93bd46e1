/*
 * Keeps the state of a dialog's controls by id (text, check, items, sorted flag and selection)
 * together with the focus, and tells observers about changes. Setters create a control on first
 * use. Getters for an unknown id return empty text, 0, no items or no selection without creating
 * one. SetText and SetCheck notify only when the value really changes, while item changes and
 * SetSelection always notify. Notification copes with observers being added or removed during a
 * call.
 */
#include "ui/dialog_controls.h"

#include <algorithm>

#include "platform/shift_jis.h"

namespace ui {
namespace {

// Getters return references to these for unknown ids, so reading never creates a control.
const std::string kEmpty;
const std::vector<std::string> kNoItems;

}  // namespace

const DialogControls::Control* DialogControls::Find(int control_id) const {
  auto found = controls_.find(control_id);
  return found == controls_.end() ? nullptr : &found->second;
}

template <typename Call>
void DialogControls::Notify(Call call) {
  // Walks a copy, skipping observers removed meanwhile: an observer may add or remove observers.
  std::vector<Observer*> observers = observers_;
  for (Observer* observer : observers) {
    // An observer removed by an earlier call in the same round is skipped; one added during the
    // round is first called in the next round.
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
      call(*observer);
    }
  }
}

void DialogControls::NotifyChanged(int control_id) {
  Notify([control_id](Observer& observer) { observer.OnControlChanged(control_id); });
}

const std::string& DialogControls::Text(int control_id) const {
  const Control* control = Find(control_id);
  return control == nullptr ? kEmpty : control->text;
}

void DialogControls::SetText(int control_id, std::string_view text) {
  Control& control = controls_[control_id];
  // Setting the same text sends no notices, so a handler that writes back its own text does not
  // loop.
  if (control.text == text) return;
  control.text = std::string(text);
  NotifyChanged(control_id);
  // Observers hear the general change before the text change.
  Notify([control_id](Observer& observer) { observer.OnTextChanged(control_id); });
}

int DialogControls::Check(int control_id) const {
  const Control* control = Find(control_id);
  return control == nullptr ? 0 : control->check;
}

void DialogControls::SetCheck(int control_id, int state) {
  Control& control = controls_[control_id];
  if (control.check == state) return;
  control.check = state;
  NotifyChanged(control_id);
}

void DialogControls::SetSorted(int control_id, bool sorted) {
  controls_[control_id].sorted = sorted;
}

const std::vector<std::string>& DialogControls::Items(int control_id) const {
  const Control* control = Find(control_id);
  return control == nullptr ? kNoItems : control->items;
}

int DialogControls::AddItem(int control_id, std::string item) {
  Control& control = controls_[control_id];
  auto at = control.items.end();
  if (control.sorted) {
    // Sorting compares upper-cased copies, which makes it ignore letter case. upper_bound puts a
    // new item after equal ones: adding "abc" to ["ABC", "XYZ"] gives index 1.
    std::string key = platform::UpperCased(item);
    at = std::upper_bound(control.items.begin(), control.items.end(), key,
                          [](const std::string& k, const std::string& existing) {
                            return k < platform::UpperCased(existing);
                          });
  }
  int index = static_cast<int>(at - control.items.begin());
  control.items.insert(at, std::move(item));
  // Any insertion clears the selection, because the indices after the insertion point shift.
  control.selection = kNoSelection;
  NotifyChanged(control_id);
  return index;
}

void DialogControls::ClearItems(int control_id) {
  Control& control = controls_[control_id];
  control.items.clear();
  control.selection = kNoSelection;
  NotifyChanged(control_id);
}

int DialogControls::Selection(int control_id) const {
  const Control* control = Find(control_id);
  return control == nullptr ? kNoSelection : control->selection;
}

void DialogControls::SetSelection(int control_id, int index) {
  Control& control = controls_[control_id];
  // An index outside the items becomes kNoSelection; for example, 3 on a two-item list.
  if (index < 0 || index >= static_cast<int>(control.items.size())) index = kNoSelection;
  control.selection = index;
  NotifyChanged(control_id);
}

std::string DialogControls::SelectedItem(int control_id) const {
  const Control* control = Find(control_id);
  if (control == nullptr || control->selection == kNoSelection) return std::string();
  // The selection is always a valid index here, because SetSelection checks its range and every
  // item change clears it.
  return control->items[static_cast<std::size_t>(control->selection)];
}

void DialogControls::SetFocus(int control_id) {
  // The focus is recorded even for an id that has no control.
  focus_ = control_id;
  Notify([control_id](Observer& observer) { observer.OnFocusChanged(control_id); });
}

// Duplicates are not checked here; Dialog keeps its own flag so it registers only once.
void DialogControls::AddObserver(Observer* observer) { observers_.push_back(observer); }

void DialogControls::RemoveObserver(Observer* observer) {
  // Removes every copy of the observer.
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace ui

/*
 * Builds a Qt dialog from a dialog template and keeps its widgets in step with a
 * ui::DialogControls model, of which the window is an observer. The constructor seeds the model
 * from the template texts, creates the widgets, chains the tab order, registers as observer and
 * draws every control once. Model changes come back through OnControlChanged to Show, while widget
 * signals write into the model and go through Deliver to the bound logic, after which EndIfDone
 * closes the window if the logic has ended. The showing_ flag separates these two directions. The
 * model is held by reference and must outlive the window.
 */
#include "desktop/template_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "desktop/app_icon.h"
#include "desktop/fonts.h"
#include "desktop/qt_text.h"

namespace desktop {
namespace {

// The dialog unit scale comes from the width of the 52-letter sample, turned into an average by
// DialogUnits::AverageCharWidth, and from the font's line height.
shell::DialogUnits UnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return shell::DialogUnits(shell::DialogUnits::AverageCharWidth(letters), metrics.height());
}

// The template rectangle is in dialog units; it is converted to pixels relative to the dialog's
// top-left corner.
void Place(QWidget* widget, const shell::ControlTemplate& control,
           const shell::DialogUnits& units) {
  const shell::PixelRect rect = units.ToPixels(control.x, control.y, control.width, control.height);
  widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

// Whether `list` shows exactly `items`, in order.
bool ShowsItems(const QListWidget* list, const std::vector<std::string>& items) {
  // A count mismatch ends the check early. Otherwise rows are compared after conversion to Qt
  // text, against the widget's shown strings.
  if (list->count() != static_cast<int>(items.size())) return false;
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->text() != FromCp932(items[static_cast<std::size_t>(row)])) return false;
  }
  return true;
}

}  // namespace

// Only a reference to the model is kept; the destructor unregisters from it, so the model must
// live at least as long as this window.
TemplateDialog::TemplateDialog(const shell::DialogTemplate& dialog_template,
                               ui::DialogControls& controls, QWidget* parent)
    : QDialog(parent), template_id_(dialog_template.id), controls_(controls) {
  setWindowTitle(FromCp932(dialog_template.caption));
  setFont(DialogFont(dialog_template.font_name, dialog_template.font_points));
  setPalette(DialogPalette());
  setAutoFillBackground(true);
  // A modal frame with a caption and a close box, no help or size grip.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Measured after setFont, so the template's font, not the default one, decides every pixel size
  // below.
  const shell::DialogUnits units = UnitsOf(font());
  const shell::PixelRect size = units.ToPixels(0, 0, dialog_template.width, dialog_template.height);
  setFixedSize(size.width, size.height);

  // The model starts with the texts of the template, as a window's controls do.
  for (const shell::ControlTemplate& control : dialog_template.controls) {
    // Static controls all share one id and have no place in the model.
    if (control.id == shell::kStaticControl) continue;
    if (control.kind == shell::ControlKind::kListBox) controls_.SetSorted(control.id, true);
    // Only empty texts are seeded, so a text put into the model before the window is built (as the
    // progress window's initial texts) is kept.
    if (controls_.Text(control.id).empty()) controls_.SetText(control.id, control.text);
  }
  // The tab chain follows template order and skips widgets that take no focus, such as labels,
  // group boxes and progress bars.
  QWidget* previous = nullptr;
  for (const shell::ControlTemplate& control : dialog_template.controls) {
    CreateControl(control, units);
    auto found = widgets_.find(control.id);
    QWidget* widget = found == widgets_.end() ? nullptr : found->second;
    if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) {
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
  }
  // Registered only once every widget exists, so no change notification can reach a missing
  // widget; the Show pass then draws the model's current state.
  controls_.AddObserver(this);
  for (const auto& [id, widget] : widgets_) Show(id);
}

TemplateDialog::~TemplateDialog() { controls_.RemoveObserver(this); }

QWidget* TemplateDialog::ControlWidget(int id) const {
  auto found = widgets_.find(id);
  return found == widgets_.end() ? nullptr : found->second;
}

void TemplateDialog::CreateControl(const shell::ControlTemplate& control,
                                   const shell::DialogUnits& units) {
  using Kind = shell::ControlKind;
  const QString text = FromCp932(control.text);
  const int id = control.id;
  QWidget* widget = nullptr;
  switch (control.kind) {
    case Kind::kDefaultButton:
    case Kind::kButton: {
      auto* button = new QPushButton(text, this);
      button->setDefault(control.kind == Kind::kDefaultButton);
      // Without this, a QDialog makes whichever push button has focus the Enter target; only the
      // template's default button should be.
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this,
              [this, id] { Deliver(id, ui::ControlEvent::kClicked); });
      widget = button;
      break;
    }
    case Kind::kLabel:
    case Kind::kCenteredLabel: {
      auto* label = new QLabel(text, this);
      label->setWordWrap(true);
      label->setAlignment(
          (control.kind == Kind::kCenteredLabel ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
      label->setTextFormat(Qt::PlainText);
      widget = label;
      break;
    }
    case Kind::kEdit: {
      auto* edit = new QLineEdit(text, this);
      // textEdited fires only for the user's typing, not for setText; showing_ is a second guard.
      // EndIfDone follows because the logic may end the dialog on a text change.
      connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& typed) {
        if (showing_) return;
        controls_.SetText(id, ToCp932(typed));  // the dialog hears it as a text change
        EndIfDone();
      });
      widget = edit;
      break;
    }
    case Kind::kGroupBox:
      widget = new QGroupBox(text, this);
      // Sent to the back so that controls drawn inside its frame stay above it and remain
      // clickable, whichever order they were created in.
      widget->lower();
      break;
    case Kind::kListBox: {
      auto* list = new QListWidget(this);
      // clear() and setCurrentRow() during a redraw also emit this signal; showing_ keeps those
      // from reaching the model.
      connect(list, &QListWidget::currentRowChanged, this, [this, id](int row) {
        if (showing_) return;
        controls_.SetSelection(id, row);
        Deliver(id, ui::ControlEvent::kSelectionChanged);
      });
      connect(list, &QListWidget::itemDoubleClicked, this, [this, id, list](QListWidgetItem* item) {
        if (showing_) return;
        // The row is taken now because the queued call may run after the item itself has been
        // deleted.
        const int row = list->row(item);
        // Delivered once the list has finished with the click: the dialog's logic
        // usually refills the list, which would delete the item under the click.
        QMetaObject::invokeMethod(
            this,
            [this, id, row] {
              // The selection is set again at delivery, so the logic reads the double-clicked row
              // even if the model changed in between.
              controls_.SetSelection(id, row);
              Deliver(id, ui::ControlEvent::kDoubleClicked);
            },
            Qt::QueuedConnection);
      });
      widget = list;
      break;
    }
    case Kind::kCheckBox: {
      auto* box = new QCheckBox(text, this);
      // clicked is emitted only for user toggles, not for the setChecked in Show, so a redraw
      // never reaches the logic.
      connect(box, &QCheckBox::clicked, this, [this, id](bool checked) {
        if (showing_) return;
        controls_.SetCheck(id, checked ? 1 : 0);
        Deliver(id, ui::ControlEvent::kClicked);
      });
      widget = box;
      break;
    }
    case Kind::kProgressBar: {
      auto* bar = new QProgressBar(this);
      // QtUserInterface scales its done fraction by this maximum: a quarter done gives 250.
      bar->setRange(0, kProgressBarSteps);
      bar->setValue(0);
      widget = bar;
      break;
    }
    case Kind::kIcon: {
      auto* icon = new QLabel(this);
      const shell::PixelRect rect =
          units.ToPixels(control.x, control.y, control.width, control.height);
      // The icon is drawn square, at the smaller side of its rectangle.
      icon->setPixmap(AppIcon().pixmap(std::min(rect.width, rect.height)));
      widget = icon;
      break;
    }
  }
  Place(widget, control, units);
  // Static controls are placed but not registered, so the model can never address them.
  if (id != shell::kStaticControl) widgets_[id] = widget;
}

void TemplateDialog::Deliver(int control_id, ui::ControlEvent event) {
  // Without bound logic the action is dropped; the model was already updated by the caller.
  if (logic_ == nullptr) return;
  logic_->Command(control_id, event);
  EndIfDone();
}

void TemplateDialog::EndIfDone() {
  // isVisible keeps done() from running when the logic closes before the window is shown, for
  // example while RunModal's Open call is still running and exec is then skipped.
  if (logic_ != nullptr && !logic_->is_open() && isVisible()) {
    // kOk maps to Accepted and any other result to Rejected.
    done(logic_->result() == ui::DialogResult::kOk ? QDialog::Accepted : QDialog::Rejected);
  }
}

void TemplateDialog::reject() {
  // Escape: the dialog's logic decides (its OnCancel). A window without logic (the progress
  // window) is not the user's to close; its owner destroys it.
  if (logic_ == nullptr) return;
  // QDialog::reject is not called, so the window stays open unless the logic's Close really ends
  // the dialog.
  logic_->Close();
  EndIfDone();
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
  if (logic_ == nullptr) {
    event->ignore();
    return;
  }
  // If the logic refuses to close (it stays open after Close), the close box does nothing. If it
  // has already ended, the base class closes the window.
  if (logic_->is_open()) {
    logic_->Close();
    if (logic_->is_open()) {
      event->ignore();
      return;
    }
  }
  QDialog::closeEvent(event);
}

void TemplateDialog::OnControlChanged(int control_id) { Show(control_id); }

// A focus request made in the model moves Qt's keyboard focus to that widget.
void TemplateDialog::OnFocusChanged(int control_id) {
  if (QWidget* widget = ControlWidget(control_id)) widget->setFocus();
}

void TemplateDialog::ShowStaleLists() {
  // The set is taken out and cleared first, so a list that goes stale during this redraw starts a
  // new batch with its own queued call.
  const std::set<int> lists = std::move(stale_lists_);
  stale_lists_.clear();
  // Set so that the clear and selection signals emitted during the refill are not taken for the
  // user's.
  showing_ = true;
  for (int control_id : lists) {
    auto* list = qobject_cast<QListWidget*>(ControlWidget(control_id));
    list->clear();
    for (const std::string& item : controls_.Items(control_id)) list->addItem(FromCp932(item));
    list->setCurrentRow(controls_.Selection(control_id));
  }
  showing_ = false;
}

void TemplateDialog::Show(int control_id) {
  QWidget* widget = ControlWidget(control_id);
  if (widget == nullptr) return;
  showing_ = true;
  const QString text = FromCp932(controls_.Text(control_id));
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // The texts are compared in code page 932 so that the user's own typing, echoed back by the
    // model, does not reset the edit and move its cursor. For example, typing "ab" stores "ab",
    // Show finds it equal, and nothing is set.
    if (ToCp932(edit->text()) != controls_.Text(control_id)) edit->setText(text);
  } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    box->setText(text);
    box->setChecked(controls_.Check(control_id) != 0);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->setText(text);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    // A list already waiting for a redraw always takes the stale branch, so a selection change
    // made during a listing is applied when the items are redrawn.
    if (!stale_lists_.contains(control_id) && ShowsItems(list, controls_.Items(control_id))) {
      // Only the selection changed (the user's click): the items stay, so that the second
      // click of a double click lands on the item the first one selected.
      if (list->currentRow() != controls_.Selection(control_id)) {
        // For example, items ["a","b"] stay shown and the selection moves from row 0 to 1: only
        // the current row changes.
        list->setCurrentRow(controls_.Selection(control_id));
      }
    } else if (stale_lists_.insert(control_id).second && stale_lists_.size() == 1) {
      // A listing adds its items one by one; the list is redrawn once they are all there.
      QMetaObject::invokeMethod(
          this, [this] { ShowStaleLists(); }, Qt::QueuedConnection);
    }
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    // A plain label's text is replaced; labels show it word-wrapped as plain text.
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(text);
  }
  showing_ = false;
}

}  // namespace desktop

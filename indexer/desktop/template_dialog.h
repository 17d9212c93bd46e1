#ifndef INDEXER_DESKTOP_TEMPLATE_DIALOG_H_
#define INDEXER_DESKTOP_TEMPLATE_DIALOG_H_

#include <QDialog>

#include <map>
#include <set>

#include "shell/dialog_template.h"
#include "ui/dialog.h"
#include "ui/dialog_controls.h"

class QWidget;

namespace desktop {

// A Qt dialog drawn from a dialog template (shell/dialog_templates.h): caption, font, size and
// every control at its place, dialog units turned into pixels with the font's average character
// width and height. Controls come in the template's order, which is also the tab order; the
// default button is the one Enter presses.
//
// The window shows a model of controls (ui::DialogControls) and follows every change of
// it; what the user does goes into the model and, when a dialog's logic is bound, to that logic:
// typing changes the model's text (the dialog hears it as a text change), a click is
// Command(id, kClicked) (a check box is toggled in the model first), a list selection or double
// click selects in the model and is delivered. A list is refilled only when its items change,
// never for a selection alone, so that a double click reaches the item it began on. Escape and the
// close box are the dialog's Close(). When the logic ends the dialog, the window closes with its
// result. A window without logic (the progress window) ignores Escape and the close box.
class TemplateDialog : public QDialog, private ui::DialogControls::Observer {
 public:
  // A progress bar control (shell::ControlKind::kProgressBar) runs from 0 to this.
  static constexpr int kProgressBarSteps = 1000;

  TemplateDialog(const shell::DialogTemplate& dialog_template, ui::DialogControls& controls,
                 QWidget* parent);
  ~TemplateDialog() override;
  TemplateDialog(const TemplateDialog&) = delete;
  TemplateDialog& operator=(const TemplateDialog&) = delete;

  // Delivers the user's actions to `logic` from now on (nullptr: to nobody, as the progress
  // window, which has no user actions).
  void BindLogic(ui::Dialog* logic) { logic_ = logic; }

  // The widget of control `id`, or nullptr.
  QWidget* ControlWidget(int id) const;
  int template_id() const { return template_id_; }

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnControlChanged(int control_id) override;
  void OnFocusChanged(int control_id) override;
  void CreateControl(const shell::ControlTemplate& control, const shell::DialogUnits& units);
  void Deliver(int control_id, ui::ControlEvent event);
  void Show(int control_id);
  void ShowStaleLists();
  void EndIfDone();

  int template_id_;
  ui::DialogControls& controls_;
  ui::Dialog* logic_ = nullptr;
  std::map<int, QWidget*> widgets_;
  // List boxes whose items changed since they were last drawn.
  std::set<int> stale_lists_;
  // Set while the window shows a change of the model, so that the widgets' own change signals
  // are not taken for the user's.
  bool showing_ = false;
};

}  // namespace desktop

#endif  // INDEXER_DESKTOP_TEMPLATE_DIALOG_H_

#ifndef INDEXER_DESKTOP_QT_USER_INTERFACE_H_
#define INDEXER_DESKTOP_QT_USER_INTERFACE_H_

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/dialog_controls.h"
#include "ui/progress_meter.h"
#include "ui/user_interface.h"

class QWidget;

namespace desktop {

class TemplateDialog;

// The user-interface port on Qt Widgets:
//   - message boxes: the application title as caption, an OK button, the warning icon where
//     asked, the dialogs' grey background, no minimise or maximise button, wide enough for
//     their whole caption; owned by the open modal dialog, else the main window;
//   - questions: the same with the buttons "はい" and "いいえ";
//   - the beep: the system's bell;
//   - the progress window: template 104 drawn modeless, without close box, its texts updated as
//     the build sets them; its bar and amount text follow the amount (progress_meter.h, the
//     text also refreshed while the message pump runs), and "中止" asks the build to stop
//     (platform::RequestInterruption) and greys itself;
//   - modal dialogs: drawn from their templates (TemplateDialog), run in a nested event loop,
//     the user's actions delivered to the dialog's logic;
//   - the file prompt: Qt's file dialog with the prompt's filters (letter case ignored in them)
//     in the current directory, the chosen host path turned into a program path;
//   - the message-pump step: processes the pending window events, at most every 20 ms and only
//     every 256th call looks at the clock, so that it costs nothing in hot loops.
class QtUserInterface final : public ui::UserInterface {
 public:
  QtUserInterface();
  ~QtUserInterface() override;

  // The window that owns message boxes and dialogs when no modal dialog is open.
  void SetMainWindow(QWidget* window) { main_window_ = window; }

  void ShowMessage(std::string_view text, ui::MessageIcon icon = ui::MessageIcon::kNone) override;
  bool AskQuestion(std::string_view text) override;
  void Beep() override;
  void CreateProgressWindow() override;
  void SetProgressText(int control_id, std::string_view text) override;
  void SetProgressAmount(std::uint64_t done, std::uint64_t total) override;
  void DestroyProgressWindow() override;
  ui::DialogResult RunModal(ui::Dialog& dialog) override;
  std::optional<std::string> PromptForFile(const ui::FilePrompt& prompt) override;
  void Step() override;

  // The progress window while it exists (for tests).
  TemplateDialog* progress_window() const { return progress_window_.get(); }

 private:
  QWidget* Owner() const;
  void ShowAmount();

  QWidget* main_window_ = nullptr;
  ui::DialogControls progress_controls_;
  std::unique_ptr<TemplateDialog> progress_window_;
  ui::ProgressMeter meter_;
  std::chrono::steady_clock::time_point amount_shown_;
  unsigned pump_calls_ = 0;
  std::chrono::steady_clock::time_point last_pump_;
};

}  // namespace desktop

#endif  // INDEXER_DESKTOP_QT_USER_INTERFACE_H_

#ifndef INDEXER_UI_USER_INTERFACE_H_
#define INDEXER_UI_USER_INTERFACE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/message_pump.h"
#include "ui/file_prompt.h"

namespace ui {

class Dialog;

enum class MessageIcon { kNone, kWarning };

// How a modal dialog ended: the ids of its OK and Cancel buttons.
enum class DialogResult { kOk = 1, kCancel = 2 };

// The user-interface port: everything the system's own code asks of a window system. Texts are
// code page 932; each implementation converts at its edge.
//
// Implementations: RecordingUserInterface (tests: records everything, runs dialogs from
// scripts), ConsoleUserInterface (the command-line front end), and the desktop one.
//
// It is also the message pump (MessagePump::Step): a front end installs its user interface
// with ScopedMessagePump so that long operations keep the window responsive.
class UserInterface : public platform::MessagePump {
 public:
  ~UserInterface() override = default;

  // A modal message box with the application title as caption, an OK button and `icon`;
  // returns when the user has confirmed it.
  virtual void ShowMessage(std::string_view text, MessageIcon icon = MessageIcon::kNone) = 0;

  // A modal question with the application title as caption and the buttons Yes and No;
  // returns whether the user answered Yes. A user interface without a user answers No.
  virtual bool AskQuestion(std::string_view text) {
    static_cast<void>(text);
    return false;
  }

  // The standard message beep.
  virtual void Beep() = 0;

  // The progress window of the builds (progress_window.h): modeless, visible from its creation
  // until it is destroyed. Creating it while it exists, or destroying it when it does not, does
  // nothing. Its "中止" button (progress_window::kStopButton), where a front end draws it, asks
  // the build to stop as Ctrl-C does (platform/interruption.h).
  virtual void CreateProgressWindow() = 0;
  virtual void SetProgressText(int control_id, std::string_view text) = 0;
  virtual void DestroyProgressWindow() = 0;
  // How far the work the progress window stands for has come: `done` of `total` bytes of its
  // input (source files while a build scans, partial index files while it consolidates; a new
  // stage starts again from 0). The system's window shows no amount; a front end may show it
  // with a rate, so that a long build tells how long it will take. Ignored by default.
  virtual void SetProgressAmount(std::uint64_t done, std::uint64_t total) {
    static_cast<void>(done);
    static_cast<void>(total);
  }

  // Runs `dialog` modally: opens it (its OnInitDialog runs), lets the user work with it until
  // its logic ends it, and returns how it ended. A dialog closed from outside its logic (the
  // window's close box, no user at all) ends as its OnCancel decides, else with kCancel.
  virtual DialogResult RunModal(Dialog& dialog) = 0;

  // Shows the system's file prompt and returns the full path chosen (a program path, code page
  // 932), or nothing when the user cancels.
  virtual std::optional<std::string> PromptForFile(const FilePrompt& prompt) = 0;
};

}  // namespace ui

#endif  // INDEXER_UI_USER_INTERFACE_H_

#ifndef INDEXER_UI_RECORDING_USER_INTERFACE_H_
#define INDEXER_UI_RECORDING_USER_INTERFACE_H_

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog_script.h"
#include "ui/user_interface.h"

namespace ui {

// For tests: a user interface without windows that records what the program shows, and runs
// modal dialogs from scripts (dialog_script.h).
//
// events() lists, in order, one line per thing shown (texts in code page 932, as given):
//   "beep"
//   "message: <text>"          (a warning icon: "warning: <text>")
//   "question: <text>"         (answered by the next answer given, else No)
//   "progress created"
//   "progress 107: <text>"
//   "progress destroyed"
//   "dialog 103: ok"            (the template id and how it ended, once it has ended)
//   "file prompt: <title>"      (answered by the next answer given, else cancelled)
// Message-pump steps are only counted.
class RecordingUserInterface final : public UserInterface {
 public:
  struct Message {
    std::string text;
    MessageIcon icon;
  };

  void ShowMessage(std::string_view text, MessageIcon icon = MessageIcon::kNone) override;
  bool AskQuestion(std::string_view text) override;
  void Beep() override;
  void CreateProgressWindow() override;
  void SetProgressText(int control_id, std::string_view text) override;
  void SetProgressAmount(std::uint64_t done, std::uint64_t total) override {
    progress_amounts_.emplace_back(done, total);
  }
  void DestroyProgressWindow() override;
  DialogResult RunModal(Dialog& dialog) override;
  std::optional<std::string> PromptForFile(const FilePrompt& prompt) override;
  void Step() override { ++pump_steps_; }

  // Plays `script` as the user of the next modal dialog to open.
  void AddDialogScript(DialogScript script) { scripts_.Add(std::move(script)); }
  std::size_t pending_dialog_scripts() const { return scripts_.pending(); }
  // Answers the next question (true: Yes).
  void AddQuestionAnswer(bool yes) { question_answers_.push_back(yes); }
  // Answers the next file prompt with `path`, or cancels it when `path` is empty.
  void AddFilePromptAnswer(std::optional<std::string> path) {
    prompt_answers_.push_back(std::move(path));
  }
  // The file prompts shown, in order.
  const std::vector<FilePrompt>& file_prompts() const { return file_prompts_; }

  const std::vector<std::string>& events() const { return events_; }
  const std::vector<Message>& messages() const { return messages_; }
  int beeps() const { return beeps_; }
  long long pump_steps() const { return pump_steps_; }
  // Template ids of the modal dialogs run, in the order they opened.
  const std::vector<int>& dialogs() const { return dialogs_; }

  bool progress_window_exists() const { return progress_exists_; }
  // What a control of the progress window shows now, or showed last before it was destroyed.
  std::string ProgressText(int control_id) const;
  // Every (done, total) amount the progress window was given, in order.
  const std::vector<std::pair<std::uint64_t, std::uint64_t>>& progress_amounts() const {
    return progress_amounts_;
  }

 private:
  DialogScripts scripts_;
  std::deque<std::optional<std::string>> prompt_answers_;
  std::deque<bool> question_answers_;
  std::vector<FilePrompt> file_prompts_;
  std::vector<std::string> events_;
  std::vector<Message> messages_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress_amounts_;
  int beeps_ = 0;
  long long pump_steps_ = 0;
  std::vector<int> dialogs_;
  bool progress_exists_ = false;
  std::map<int, std::string> progress_texts_;
};

}  // namespace ui

#endif  // INDEXER_UI_RECORDING_USER_INTERFACE_H_

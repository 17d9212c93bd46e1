/*
 * Each override appends a line to the event log and keeps its own record, answering questions and
 * file prompts from queues filled beforehand and handing modal dialogs to the script queue.
 */
#include "ui/recording_user_interface.h"

#include "ui/dialog.h"
#include "ui/progress_window.h"

namespace ui {

void RecordingUserInterface::ShowMessage(std::string_view text, MessageIcon icon) {
  // Kept twice: with its icon in messages, and as a line in events.
  messages_.push_back({std::string(text), icon});
  events_.push_back((icon == MessageIcon::kWarning ? "warning: " : "message: ") +
                    std::string(text));
}

bool RecordingUserInterface::AskQuestion(std::string_view text) {
  events_.push_back("question: " + std::string(text));
  // An empty queue answers No.
  if (question_answers_.empty()) return false;
  const bool yes = question_answers_.front();
  question_answers_.pop_front();
  return yes;
}

void RecordingUserInterface::Beep() {
  ++beeps_;
  events_.push_back("beep");
}

void RecordingUserInterface::CreateProgressWindow() {
  // A second create while the window exists changes nothing and logs nothing.
  if (progress_exists_) return;
  progress_exists_ = true;
  // Texts of an earlier window are dropped; only 107, 108 and 123 get initial texts.
  progress_texts_.clear();
  for (int control :
       {progress_window::kSourceFile, progress_window::kIndexFile, progress_window::kStage}) {
    progress_texts_[control] = progress_window::InitialText(control);
  }
  events_.push_back("progress created");
}

void RecordingUserInterface::SetProgressText(int control_id, std::string_view text) {
  // Recorded whether or not the window exists.
  progress_texts_[control_id] = std::string(text);
  events_.push_back("progress " + std::to_string(control_id) + ": " + std::string(text));
}

void RecordingUserInterface::DestroyProgressWindow() {
  // Texts stay after destroy, so ProgressText reports the last ones.
  if (!progress_exists_) return;
  progress_exists_ = false;
  events_.push_back("progress destroyed");
}

std::string RecordingUserInterface::ProgressText(int control_id) const {
  auto found = progress_texts_.find(control_id);
  return found == progress_texts_.end() ? std::string() : found->second;
}

DialogResult RecordingUserInterface::RunModal(Dialog& dialog) {
  // Pushed before the run and logged after it, so a dialog opened from a handler comes after its
  // parent in dialogs but ends before it in events: 103 then 108, yet dialog 108 before dialog
  // 103.
  dialogs_.push_back(dialog.template_id());
  DialogResult result = scripts_.Run(dialog, *this);
  events_.push_back("dialog " + std::to_string(dialog.template_id()) + ": " +
                    (result == DialogResult::kOk ? "ok" : "cancel"));
  return result;
}

std::optional<std::string> RecordingUserInterface::PromptForFile(const FilePrompt& prompt) {
  file_prompts_.push_back(prompt);
  events_.push_back("file prompt: " + prompt.title);
  // No queued answer cancels; a queued empty optional cancels too.
  if (prompt_answers_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(prompt_answers_.front());
  prompt_answers_.pop_front();
  return answer;
}

}  // namespace ui

/*
 * CIndexerApp routes the front end's menu commands. IsCommandEnabled gates each command.
 * RunCommand then runs it inside a CommandDepth guard and turns interruptions, file errors and
 * memory exhaustion into warning messages. File commands go through RunFileCommand to the
 * document's LoadText and SaveText and to the recent-file list. command_depth_ and
 * close_after_command_ are shared with QueryCloseFrame: a close asked for during a command
 * requests an interruption, and the outermost RunCommand closes the frame once that command has
 * ended. Callbacks the front end has not set are skipped.
 */
#include "shell/indexer_app.h"

#include <new>
#include <optional>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/interruption.h"
#include "platform/worker_threads.h"
#include "shell/about_dlg.h"
#include "shell/command_ids.h"
#include "shell/file_error_text.h"
#include "shell/interruption_message.h"
#include "shell/share_dlg.h"
#include "ui/ui_text.h"

namespace shell {
namespace {

// The file commands' texts, as the system's Japanese edition words them.
const std::string& OpenTitle() { return ui::Cp932Text("開く"); }
const std::string& SaveAsTitle() { return ui::Cp932Text("名前を付けて保存"); }
const std::string& AllFilesLabel() { return ui::Cp932Text("すべてのファイル (*.*)"); }
constexpr std::string_view kAllFilesPattern = "*.*";
const std::string& OutOfMemory() { return ui::Cp932Text("メモリが足りません。"); }
const std::string& StopQuestion() { return ui::Cp932Text("処理中です。中止して終了しますか?"); }

// Recent-file ids form the half-open range starting at kRecentFile; the entry index is command_id
// minus kRecentFile.
bool IsRecentFileCommand(int command_id) {
  return command_id >= command::kRecentFile &&
         command_id < command::kRecentFile + command::kRecentFileCount;
}

// Ids that are neither view commands, Copy, nor listed here are reported disabled by
// IsCommandEnabled.
bool IsFileCommand(int command_id) {
  switch (command_id) {
    case command::kFileNew:
    case command::kFileOpen:
    case command::kFileSave:
    case command::kFileSaveAs:
    case command::kAppExit:
      return true;
    default:
      return IsRecentFileCommand(command_id);
  }
}

// The single filter matches every file; Open passes an empty initial name, Save As passes the
// document's title.
ui::FilePrompt AllFilesPrompt(ui::FilePrompt::Kind kind, std::string_view title,
                              std::string initial_name) {
  ui::FilePrompt prompt;
  prompt.kind = kind;
  prompt.title = std::string(title);
  prompt.initial_name = std::move(initial_name);
  prompt.filters = {{AllFilesLabel(), std::string(kAllFilesPattern)}};
  return prompt;
}

// Counts the commands under way, nested ones too (a file command chosen while a build pumps
// messages).
class CommandDepth {
 public:
  // Incrementing here and decrementing in the destructor keeps the count right even when the
  // command throws.
  explicit CommandDepth(int& depth) : depth_(depth) { ++depth_; }
  ~CommandDepth() { --depth_; }
  CommandDepth(const CommandDepth&) = delete;
  CommandDepth& operator=(const CommandDepth&) = delete;
  // True only for a command entered while none ran; a command started from a message pump inside
  // another sees depth 2.
  bool outermost() const { return depth_ == 1; }

 private:
  int& depth_;
};

}  // namespace

CIndexerApp::CIndexerApp(platform::Profiles& profiles, ui::UserInterface& ui)
    : profiles_(profiles),
      ui_(ui),
      document_(profiles.Application(), ui),
      context_(document_, profiles, ui),
      view_(context_) {
  // The window's builds and merges keep every processor busy, as indexer-cli's do by default.
  context_.SetJobs(platform::ProcessorCount());
}

bool CIndexerApp::InitInstance() {
  recent_files_.Load(profiles_.Application());
  CShareDlg warning;
  // Cancel or closing the dialog returns false before any document is made, so no window opens.
  if (warning.DoModal(ui_) != ui::DialogResult::kOk) return false;
  document_.OnNewDocument();
  InitialUpdate();
  return true;
}

bool CIndexerApp::IsCommandEnabled(int command_id) const {
  if (CIndexerView::Handles(command_id)) return view_.IsEnabled(command_id);
  if (command_id == command::kEditCopy) return view_.HasSelection();
  // Opening replaces the text lines, which a running test search is filling.
  const bool may_replace_lines = context_.IsCommandEnabled() && document_.CanClose();
  if (IsRecentFileCommand(command_id)) {
    // The id must also name an existing entry: with three entries, kRecentFile + 3 is disabled.
    return may_replace_lines && static_cast<std::size_t>(command_id - command::kRecentFile) <
                                    recent_files_.entries().size();
  }
  if (command_id == command::kFileOpen) return may_replace_lines;
  return IsFileCommand(command_id);
}

bool CIndexerApp::RunCommand(int command_id) {
  if (!IsCommandEnabled(command_id)) return false;
  // The guard is taken before the check below, so outermost() already counts this command.
  const CommandDepth depth(command_depth_);
  // A stop asked for when nothing ran is not for this command.
  if (depth.outermost()) platform::ClearInterruption();
  try {
    if (command_id == command::kAppAbout) {
      CAboutDlg about;
      about.DoModal(ui_);
    } else if (command_id == command::kEditCopy) {
      if (copy_) copy_(view_.SelectedText());
    } else if (CIndexerView::Handles(command_id)) {
      view_.Run(command_id);
    } else {
      RunFileCommand(command_id);
    }
  } catch (const platform::Interrupted&) {
    ui_.ShowMessage(InterruptionMessage(command_id, profiles_.Application()),
                    ui::MessageIcon::kWarning);
  } catch (const platform::FileError& error) {
    ui_.ShowMessage(FileErrorMessage(error), ui::MessageIcon::kWarning);
  } catch (const std::bad_alloc&) {
    ui_.ShowMessage(OutOfMemory(), ui::MessageIcon::kWarning);
  }
  // Only the outermost command clears the stop request and closes, so a nested command ending
  // never closes the window while the outer one still unwinds.
  if (depth.outermost()) {
    platform::ClearInterruption();
    // The flag is reset before close_frame_ runs so the close is carried out only once.
    if (close_after_command_) {
      close_after_command_ = false;
      if (close_frame_) close_frame_();
    }
  }
  return true;
}

std::string CIndexerApp::FrameCaption() const {
  return document_.GetTitle() + " - " + ui::ApplicationTitle();
}

bool CIndexerApp::QueryCloseFrame() {
  if (!document_.CanClose() || context_.busy() != 0) {
    // The command stops at its next safe point; the window closes once it has ended.
    if (!close_after_command_ && ui_.AskQuestion(StopQuestion())) {
      close_after_command_ = true;
      platform::RequestInterruption();
    }
    return false;
  }
  // The list is written only when closing is allowed.
  recent_files_.Save(profiles_.Application());
  return true;
}

void CIndexerApp::RunFileCommand(int command_id) {
  switch (command_id) {
    case command::kFileNew:
      OnFileNew();
      break;
    case command::kFileOpen:
      OnFileOpen();
      break;
    case command::kFileSave:
      OnFileSave();
      break;
    case command::kFileSaveAs:
      OnFileSaveAs();
      break;
    case command::kAppExit:
      if (close_frame_) close_frame_();
      break;
    default: {
      const auto index = static_cast<std::size_t>(command_id - command::kRecentFile);
      // The path is copied out because a failed open removes this entry from the list while
      // OpenDocumentFile still uses the path.
      const std::string path = recent_files_.entries().at(index);
      OpenDocumentFile(path, index);
      break;
    }
  }
}

void CIndexerApp::OnFileNew() {
  document_.OnNewDocument();
  InitialUpdate();
}

void CIndexerApp::OnFileOpen() {
  std::optional<std::string> path =
      ui_.PromptForFile(AllFilesPrompt(ui::FilePrompt::Kind::kOpen, OpenTitle(), ""));
  if (!path) return;
  OpenDocumentFile(*path, std::nullopt);
}

void CIndexerApp::OpenDocumentFile(const std::string& path,
                                   std::optional<std::size_t> recent_index) {
  // The view shows what the file holds, so that Save writes back what is seen.
  try {
    document_.LoadText(path);
  } catch (const platform::FileError& error) {
    // Only a recent entry that failed leaves the list; the document's lines, path and title stay
    // as they were.
    if (recent_index) recent_files_.Remove(*recent_index);
    ui_.ShowMessage(FileErrorMessage(error), ui::MessageIcon::kWarning);
    return;
  }
  // Path and recent list change only after a successful load.
  document_.SetPathName(path);
  recent_files_.Add(path);
  InitialUpdate();
}

void CIndexerApp::OnFileSave() {
  // A document without a path, after New for example, goes to Save As instead.
  if (document_.GetPathName().empty()) {
    OnFileSaveAs();
    return;
  }
  // The file already holds what is shown: nothing to write.
  if (!document_.IsModified()) return;
  SaveTo(document_.GetPathName());
}

void CIndexerApp::OnFileSaveAs() {
  std::optional<std::string> path = ui_.PromptForFile(
      AllFilesPrompt(ui::FilePrompt::Kind::kSave, SaveAsTitle(), document_.GetTitle()));
  if (!path) return;
  // A failed write keeps the previous path and title; SaveTo has already shown the reason.
  if (!SaveTo(*path)) return;
  document_.SetPathName(*path);
  recent_files_.Add(*path);
}

bool CIndexerApp::SaveTo(const std::string& path) {
  try {
    document_.SaveText(path);
  } catch (const platform::FileError& error) {
    ui_.ShowMessage(FileErrorMessage(error), ui::MessageIcon::kWarning);
    return false;
  }
  return true;
}

void CIndexerApp::InitialUpdate() {
  // The front end's reset runs before the redraw, so views redraw from the start position.
  if (initial_update_) initial_update_();
  document_.UpdateAllViews();
}

}  // namespace shell

#include "shell/indexer_app.h"

#include <new>
#include <optional>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/ui_text.h"
#include "shell/about_dlg.h"
#include "shell/command_ids.h"
#include "shell/share_dlg.h"

namespace shell {
namespace {

// The system's own file-command texts, which are English.
constexpr std::string_view kOpenTitle = "Open";
constexpr std::string_view kSaveAsTitle = "Save As";
constexpr std::string_view kAllFilesLabel = "All Files (*.*)";
constexpr std::string_view kAllFilesPattern = "*.*";
constexpr std::string_view kFailedToOpen = "Failed to open document.";
constexpr std::string_view kFailedToSave = "Failed to save document.";
constexpr std::string_view kOutOfMemory = "Out of memory.";

bool IsRecentFileCommand(int command_id) {
  return command_id >= command::kRecentFile &&
         command_id < command::kRecentFile + command::kRecentFileCount;
}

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

platform::FilePrompt AllFilesPrompt(platform::FilePrompt::Kind kind, std::string_view title,
                                    std::string initial_name) {
  platform::FilePrompt prompt;
  prompt.kind = kind;
  prompt.title = std::string(title);
  prompt.initial_name = std::move(initial_name);
  prompt.filters = {{std::string(kAllFilesLabel), std::string(kAllFilesPattern)}};
  return prompt;
}

}  // namespace

CIndexerApp::CIndexerApp(platform::Profiles& profiles, platform::UserInterface& ui)
    : profiles_(profiles),
      ui_(ui),
      document_(profiles.Application(), ui),
      context_(document_, profiles, ui),
      view_(context_) {}

bool CIndexerApp::InitInstance() {
  recent_files_.Load(profiles_.Application());
  CShareDlg warning;
  if (warning.DoModal(ui_) != platform::DialogResult::kOk) return false;
  document_.OnNewDocument();
  InitialUpdate();
  return true;
}

bool CIndexerApp::IsCommandEnabled(int command_id) const {
  if (CIndexerView::Handles(command_id)) return view_.IsEnabled(command_id);
  if (IsRecentFileCommand(command_id)) {
    return static_cast<std::size_t>(command_id - command::kRecentFile) < recent_files_.entries().size();
  }
  return IsFileCommand(command_id);
}

bool CIndexerApp::RunCommand(int command_id) {
  if (!IsCommandEnabled(command_id)) return false;
  try {
    if (command_id == command::kAppAbout) {
      CAboutDlg about;
      about.DoModal(ui_);
    } else if (CIndexerView::Handles(command_id)) {
      view_.Run(command_id);
    } else {
      RunFileCommand(command_id);
    }
  } catch (const platform::FileError& error) {
    ui_.ShowMessage(error.what());
  } catch (const std::bad_alloc&) {
    ui_.ShowMessage(kOutOfMemory);
  }
  return true;
}

std::string CIndexerApp::FrameCaption() const {
  return document_.GetTitle() + " - " + platform::ApplicationTitle();
}

bool CIndexerApp::QueryCloseFrame() {
  if (!document_.CanClose() || context_.busy() != 0) return false;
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
      ui_.PromptForFile(AllFilesPrompt(platform::FilePrompt::Kind::kOpen, kOpenTitle, ""));
  if (!path) return;
  OpenDocumentFile(*path, std::nullopt);
}

void CIndexerApp::OpenDocumentFile(const std::string& path,
                                   std::optional<std::size_t> recent_index) {
  // The document reads nothing from its file; opening it only proves that it can be read.
  if (!platform::File::TryOpenForReading(path)) {
    if (recent_index) recent_files_.Remove(*recent_index);
    ui_.ShowMessage(kFailedToOpen);
    return;
  }
  document_.SetPathName(path);
  recent_files_.Add(path);
  InitialUpdate();
}

void CIndexerApp::OnFileSave() {
  if (document_.GetPathName().empty()) {
    OnFileSaveAs();
    return;
  }
  SaveTo(document_.GetPathName());
}

void CIndexerApp::OnFileSaveAs() {
  std::optional<std::string> path = ui_.PromptForFile(
      AllFilesPrompt(platform::FilePrompt::Kind::kSave, kSaveAsTitle, document_.GetTitle()));
  if (!path) return;
  if (!SaveTo(*path)) return;
  document_.SetPathName(*path);
  recent_files_.Add(*path);
}

bool CIndexerApp::SaveTo(const std::string& path) {
  try {
    document_.SaveText(path);
  } catch (const platform::FileError&) {
    ui_.ShowMessage(kFailedToSave);
    return false;
  }
  return true;
}

void CIndexerApp::InitialUpdate() {
  if (initial_update_) initial_update_();
  document_.UpdateAllViews();
}

}  // namespace shell

#ifndef INDEXER_SHELL_INDEXER_APP_H_
#define INDEXER_SHELL_INDEXER_APP_H_

#include <functional>
#include <string>

#include "platform/profiles.h"
#include "shell/command_context.h"
#include "shell/document.h"
#include "shell/indexer_view.h"
#include "shell/recent_file_list.h"
#include "ui/user_interface.h"

namespace shell {

// CIndexerApp: the desktop program without its windows. It owns the document, the commands'
// context and the view's logic, starts the program, routes every menu command and accelerator,
// and decides the main window's caption and whether it may close. A window front end draws what
// it asks for and hands it the user's commands; everything it decides is tested without a
// window system.
//
// Start-up (InitInstance): the recent-file list is read from the profile, the start-up warning
// CShareDlg runs; Cancel ends the program before any window, OK leads to a new document.
//
// Commands go to the view first (its own commands and the about box: enabled while the view is
// not busy), then to the document's file commands:
//   New       the document's path is cleared and its title becomes "Indexe"; lines and index
//             stay;
//   Open      the open prompt ("開く", "すべてのファイル (*.*)"); the file's lines become the
//             text lines (CIndexerDoc::LoadText), so that what is shown is what Save writes; the
//             document takes its path and name; the file joins the recent files. Not while a
//             command runs (a test search fills the lines);
//   Save      the text lines to the document's path (CIndexerDoc::SaveText), or Save As when
//             there is none; nothing is written when the text has not changed since it was
//             opened or saved, so an opened file keeps its bytes;
//   Save As   the save prompt ("名前を付けて保存", the title as the initial name); the lines are
//             written there and the document takes that path and name; the file joins the
//             recent files;
//   recent n  opens entry n as Open does (an entry that cannot be opened leaves the list);
//   Exit      asks the window to close.
// Copy (Ctrl+C, Ctrl+Insert) is enabled while lines are selected in the view and hands their
// text (CIndexerView::SelectedText) to the window's clipboard; Cut, Paste, Undo and the pane
// commands have no handler: they are never enabled and do nothing.
//
// Errors are told in Japanese: a file error names the file in host form with the reason
// (file_error_text.h), with the warning icon; the text and the title stay as they were.
// Running out of memory says so. A command stopped by the progress window's "中止" (or by
// closing the window, below) ends as Ctrl-C ends indexer-cli's, through platform/interruption.h,
// with a message that says what to do next (interruption_message.h). A stop asked for while no
// command runs is forgotten.
//
// The main window closes at once while no command runs and no document operation is under way.
// Asked to close meanwhile, the app asks whether to stop the work ("処理中です。中止して終了しま
// すか?"): Yes stops the command at its next safe point and closes the window once it has ended;
// No lets the work go on. When the window closes, the recent-file list is written to the
// profile. Nothing asks to save.
//
// File errors and running out of memory inside a command end that command with a message box;
// the busy flags are clear again afterwards.
class CIndexerApp {
 public:
  CIndexerApp(platform::Profiles& profiles, ui::UserInterface& ui);
  CIndexerApp(const CIndexerApp&) = delete;
  CIndexerApp& operator=(const CIndexerApp&) = delete;

  // The start-up sequence; true when the main window is to open.
  bool InitInstance();

  bool IsCommandEnabled(int command) const;
  // Runs `command` when it is enabled; false when it was not run.
  bool RunCommand(int command);

  // "<document title> - Windows アプリケーション INDEXER".
  std::string FrameCaption() const;

  // Whether the main window may close now; when it may, the recent-file list is written.
  bool QueryCloseFrame();

  // What the window front end does for the app: close the main window (Exit), bring the view
  // back to its start after New and Open (scroll position 0), and put text on the clipboard
  // (Copy; code page 932).
  void SetCloseFrame(std::function<void()> close) { close_frame_ = std::move(close); }
  void SetInitialUpdate(std::function<void()> update) { initial_update_ = std::move(update); }
  void SetCopyToClipboard(std::function<void(const std::string&)> copy) { copy_ = std::move(copy); }

  const RecentFileList& recent_files() const { return recent_files_; }
  CIndexerDoc& document() { return document_; }
  CIndexerView& view() { return view_; }
  CommandContext& context() { return context_; }

 private:
  void RunFileCommand(int command);
  void OnFileNew();
  void OnFileOpen();
  void OpenDocumentFile(const std::string& path, std::optional<std::size_t> recent_index);
  void OnFileSave();
  void OnFileSaveAs();
  bool SaveTo(const std::string& path);
  void InitialUpdate();

  platform::Profiles& profiles_;
  ui::UserInterface& ui_;
  CIndexerDoc document_;
  CommandContext context_;
  CIndexerView view_;
  RecentFileList recent_files_;
  std::function<void()> close_frame_;
  std::function<void()> initial_update_;
  std::function<void(const std::string&)> copy_;
  int command_depth_ = 0;
  // The window is to close once the running command has ended.
  bool close_after_command_ = false;
};

}  // namespace shell

#endif  // INDEXER_SHELL_INDEXER_APP_H_

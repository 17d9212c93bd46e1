/*
 * Builds the main window's menu bar, shortcuts and text view from the shell's menu and accelerator
 * tables, and sends every chosen command to the app through RunCommand, which refreshes the
 * caption afterwards. The constructor hands the app callbacks so that document changes, the
 * initial update, closing and clipboard copies reach the Qt widgets. Drop-down items have their
 * enabled state asked of the app each time a menu opens, and the recent-file entries are rebuilt
 * at that moment in front of a placeholder item. Closing goes ahead only when the app agrees.
 */
#include "desktop/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "desktop/app_icon.h"
#include "desktop/qt_text.h"
#include "desktop/text_view.h"
#include "shell/command_ids.h"
#include "shell/menu_resource.h"

namespace desktop {
namespace {

// Letters rely on Qt::Key_A to Key_Z being consecutive: 'C' with kCtrl gives (Key_A + 2) | CTRL,
// which is Ctrl+C.
QKeySequence KeyOf(const shell::Accelerator& accelerator) {
  using Key = shell::Accelerator::Key;
  int key = 0;
  switch (accelerator.key) {
    case Key::kLetter:
      key = Qt::Key_A + (accelerator.letter - 'A');
      break;
    case Key::kBackspace:
      key = Qt::Key_Backspace;
      break;
    case Key::kDelete:
      key = Qt::Key_Delete;
      break;
    case Key::kInsert:
      key = Qt::Key_Insert;
      break;
    case Key::kF6:
      key = Qt::Key_F6;
      break;
  }
  int modifiers = 0;
  if (accelerator.modifiers & shell::Accelerator::kCtrl) modifiers |= Qt::CTRL;
  if (accelerator.modifiers & shell::Accelerator::kShift) modifiers |= Qt::SHIFT;
  if (accelerator.modifiers & shell::Accelerator::kAlt) modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

}  // namespace

MainWindow::MainWindow(shell::CIndexerApp& app, QWidget* parent)
    : QMainWindow(parent), app_(app), view_(new TextView(app.view(), this)) {
  setWindowIcon(AppIcon());
  setCentralWidget(view_);
  resize(760, 520);
  BuildMenus();
  BuildAccelerators();
  // These callbacks capture this, so they expect the window to still exist whenever the app calls
  // them.
  app_.document().SetViewUpdater([this] { view_->DocumentChanged(); });
  app_.SetInitialUpdate([this] { view_->InitialUpdate(); });
  app_.SetCloseFrame([this] { close(); });
  app_.SetCopyToClipboard(
      [](const std::string& text) { QApplication::clipboard()->setText(FromCp932(text)); });
  view_->setFocus();
  UpdateCaption();
}

void MainWindow::BuildMenus() {
  using Kind = shell::MenuEntry::Kind;
  for (const shell::MenuEntry& entry : shell::MainMenu()) {
    const QString title = FromCp932(shell::MenuDisplayText(entry.text));
    if (entry.kind == Kind::kBarCommand) {
      QAction* action = menuBar()->addAction(title);
      const int command = entry.command;
      connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
      // Keyed by command id; a repeated id overwrites the earlier action, so only the last one
      // gets enabled or disabled.
      actions_[command] = action;
      continue;
    }
    QMenu* menu = menuBar()->addMenu(title);
    for (const shell::MenuEntry& item : entry.items) {
      if (item.kind == Kind::kSeparator) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(FromCp932(shell::MenuDisplayText(item.text)));
      const int command = item.command;
      connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
      actions_[command] = action;
      // Records which actions sit inside menus, so UpdateCommandStates can tell them apart from
      // bar commands.
      drop_down_actions_.push_back(action);
      // The kRecentFile item becomes the placeholder, and its menu is where the recent entries get
      // inserted.
      if (command == shell::command::kRecentFile) {
        recent_placeholder_ = action;
        file_menu_ = menu;
      }
    }
    // Enabled states are refreshed only just before a menu opens, not after every command.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
  }
  // This first pass also builds the recent-file entries.
  UpdateCommandStates();
}

void MainWindow::BuildAccelerators() {
  for (const shell::Accelerator& accelerator : shell::Accelerators()) {
    auto* shortcut = new QShortcut(KeyOf(accelerator), this);
    const int command = accelerator.command;
    connect(shortcut, &QShortcut::activated, this, [this, command] { RunCommand(command); });
  }
}

QAction* MainWindow::ActionOf(int command) const {
  auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::RunCommand(int command) {
  app_.RunCommand(command);
  UpdateCaption();
}

void MainWindow::UpdateCommandStates() {
  for (const auto& [command, action] : actions_) {
    // The placeholder's state is set by UpdateRecentFiles instead.
    if (action == recent_placeholder_) continue;
    // The commands on the bar itself stay drawn as enabled; their rule is asked when chosen.
    if (std::find(drop_down_actions_.begin(), drop_down_actions_.end(), action) ==
        drop_down_actions_.end()) {
      continue;
    }
    action->setEnabled(app_.IsCommandEnabled(command));
  }
  UpdateRecentFiles();
}

void MainWindow::UpdateRecentFiles() {
  if (file_menu_ == nullptr) return;
  for (QAction* action : recent_actions_) {
    file_menu_->removeAction(action);
    // deleteLater defers destruction to the event loop.
    action->deleteLater();
  }
  recent_actions_.clear();
  const shell::RecentFileList& recent = app_.recent_files();
  // The placeholder is shown only when the list is empty and is always disabled, so it acts as an
  // empty-list marker.
  recent_placeholder_->setVisible(recent.empty());
  recent_placeholder_->setEnabled(false);
  for (std::size_t i = 0; i < recent.entries().size(); ++i) {
    auto* action = new QAction(FromCp932(recent.MenuText(i)), file_menu_);
    // Entry i runs kRecentFile + i; the third entry (i = 2) runs kRecentFile + 2.
    const int command = shell::command::kRecentFile + static_cast<int>(i);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    // Inserting each entry before the placeholder keeps the entries in list order at its spot.
    file_menu_->insertAction(recent_placeholder_, action);
    recent_actions_.push_back(action);
  }
}

void MainWindow::UpdateCaption() { setWindowTitle(FromCp932(app_.FrameCaption())); }

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!app_.QueryCloseFrame()) {
    // Ignoring the event keeps the window open when the app declines to close.
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace desktop

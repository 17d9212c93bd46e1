#ifndef INDEXER_DESKTOP_MAIN_WINDOW_H_
#define INDEXER_DESKTOP_MAIN_WINDOW_H_

#include <QMainWindow>

#include <map>
#include <vector>

#include "shell/indexer_app.h"

class QAction;
class QMenu;

namespace desktop {

class TextView;

// CMainFrame on Qt: the menu bar and accelerators of the resources (shell/menu_resource.h), the
// text view, the caption the app decides, and no tool bar or status bar. Every menu item and
// accelerator goes to CIndexerApp::RunCommand, which runs it only when its enable rule allows;
// a drop-down asks the rules before it is shown (disabled items grey). The commands right on
// the bar are never drawn grey, and do nothing while disabled. The recent files replace the
// grey placeholder "以前開いたファイル" once there are any. Copy puts the view's selected lines on
// the clipboard as text. Closing asks the app first: while a command runs the app asks whether
// to stop it, and the window closes once it has ended (or stays, and the work goes on).
class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(shell::CIndexerApp& app, QWidget* parent = nullptr);

  // Runs a command as the menu does and brings the caption up to date.
  void RunCommand(int command);
  // Asks every item's enable rule (what a drop-down does before it is shown).
  void UpdateCommandStates();

  TextView* text_view() const { return view_; }
  // The menu item or bar command of `command`, or nullptr (recent files: the placeholder).
  QAction* ActionOf(int command) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildAccelerators();
  void UpdateRecentFiles();
  void UpdateCaption();

  shell::CIndexerApp& app_;
  TextView* view_;
  std::map<int, QAction*> actions_;
  QMenu* file_menu_ = nullptr;
  QAction* recent_placeholder_ = nullptr;
  std::vector<QAction*> recent_actions_;
  std::vector<QAction*> drop_down_actions_;
};

}  // namespace desktop

#endif  // INDEXER_DESKTOP_MAIN_WINDOW_H_

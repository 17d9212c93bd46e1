// indexer, the desktop program. The command line is not examined: a file name given there is
// ignored, as the program has always done.

#include <QApplication>

#include "desktop/app_icon.h"
#include "desktop/main_window.h"
#include "desktop/qt_user_interface.h"
#include "desktop/translations.h"
#include "platform/message_pump.h"
#include "platform/profiles.h"
#include "shell/indexer_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setWindowIcon(desktop::AppIcon());
  QApplication::setApplicationName(QStringLiteral("indexer"));
  desktop::InstallJapaneseTranslations(application);

  platform::DiskProfiles profiles(platform::DefaultApplicationProfilePath());
  desktop::QtUserInterface ui;
  platform::ScopedMessagePump pump(&ui);
  shell::CIndexerApp app(profiles, ui);
  if (!app.InitInstance()) return 0;

  desktop::MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  return QApplication::exec();
}

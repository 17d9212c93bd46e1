#ifndef INDEXER_DESKTOP_APP_ICON_H_
#define INDEXER_DESKTOP_APP_ICON_H_

#include <QIcon>

namespace desktop {

// The program's icon (the main window, the about box, the desktop entry).
QIcon AppIcon();

}  // namespace desktop

#endif  // INDEXER_DESKTOP_APP_ICON_H_

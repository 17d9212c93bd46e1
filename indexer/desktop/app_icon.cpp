#include "desktop/app_icon.h"

#include <QtGlobal>

// The resources are compiled into this static library; nothing refers to them by name, so
// they are registered explicitly (at global scope, as the macro requires).
static void RegisterDesktopResources() { Q_INIT_RESOURCE(desktop); }

namespace desktop {

QIcon AppIcon() {
  static const bool registered = (RegisterDesktopResources(), true);
  (void)registered;
  return QIcon(QStringLiteral(":/indexer/indexer.png"));
}

}  // namespace desktop

#include "desktop/app_icon.h"

namespace desktop {

QIcon AppIcon() { return QIcon(QStringLiteral(":/indexer/indexer.png")); }

}  // namespace desktop

#include "desktop/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace desktop {
namespace {

// The first of `families` that the system has, or an empty string.
QString FirstInstalled(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  }
  return QString();
}

}  // namespace

QFont DialogFont(std::string_view /*template_font_name*/, int points) {
  // Every template names the system's dialog font; a Japanese sans-serif stands in for it.
  static const QString family =
      FirstInstalled({"Noto Sans CJK JP", "Noto Sans JP", "IPAPGothic", "IPAGothic", "VL PGothic",
                      "Droid Sans Japanese", "TakaoPGothic"});
  QFont font = family.isEmpty() ? QFont() : QFont(family);
  font.setPointSize(points);
  return font;
}

QFont ViewFont() {
  static const QString family = FirstInstalled(
      {"Noto Sans Mono CJK JP", "IPAGothic", "VL Gothic", "TakaoGothic", "Noto Sans CJK JP"});
  QFont font =
      family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
  font.setPointSize(10);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

QPalette DialogPalette() {
  QPalette palette;
  const QColor grey(192, 192, 192);
  palette.setColor(QPalette::Window, grey);
  palette.setColor(QPalette::Button, grey);
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  return palette;
}

}  // namespace desktop

#ifndef INDEXER_DESKTOP_FONTS_H_
#define INDEXER_DESKTOP_FONTS_H_

#include <QFont>
#include <QPalette>

#include <string_view>

namespace desktop {

// The fonts of the window, chosen once: a Japanese-capable proportional font for dialogs and
// message boxes (the templates' "system" font at its point size) and a Japanese-capable
// fixed-pitch font for the text view. Where no Japanese font is installed, Qt's default font of
// the kind is used (Japanese text may then show as boxes).
QFont DialogFont(std::string_view template_font_name, int points);
QFont ViewFont();

// Dialogs and message boxes: background RGB(192, 192, 192), black text.
QPalette DialogPalette();

}  // namespace desktop

#endif  // INDEXER_DESKTOP_FONTS_H_

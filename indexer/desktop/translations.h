#ifndef INDEXER_DESKTOP_TRANSLATIONS_H_
#define INDEXER_DESKTOP_TRANSLATIONS_H_

class QCoreApplication;

namespace desktop {

// Makes Qt's own windows (the file prompts, the buttons of message boxes, the context menus of
// edit boxes) speak Japanese, as the rest of the program does, whatever the locale: loads Qt's
// Japanese translation of its base modules ("qtbase_ja.qm" in Qt's translations folder, Debian
// package qt6-translations-l10n) into `application`, and makes Japanese Qt's default locale,
// which words the kinds of file in the file prompt. False when the translation is not
// installed; Qt's windows then stay in English.
bool InstallJapaneseTranslations(QCoreApplication& application);

}  // namespace desktop

#endif  // INDEXER_DESKTOP_TRANSLATIONS_H_

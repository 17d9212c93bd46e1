#ifndef INDEXER_SHELL_DIALOG_TEMPLATES_H_
#define INDEXER_SHELL_DIALOG_TEMPLATES_H_

#include <vector>

#include "shell/dialog_template.h"

namespace shell {

// The program's dialog templates, by id. Captions, texts, fonts, positions and sizes are the
// program's own; where a layout had to be chosen (the about box's controls, the start-up
// warning, the test search, the progress window, the file selection and the search), it is
// written here in the style of the others.
namespace dialog_id {
inline constexpr int kAbout = 100;                // CAboutDlg
inline constexpr int kDictionarySelection = 101;  // CFengDicDlg
inline constexpr int kStartupWarning = 102;       // CShareDlg
inline constexpr int kTestSearch = 103;           // CTestDlg
inline constexpr int kProgress = 104;             // CProcessDlg
inline constexpr int kFileSelection = 107;        // CJapEngDlg
inline constexpr int kDirectoryChooser = 108;     // CGetDirDialog
inline constexpr int kSearch = 109;               // CSearchDlg
}  // namespace dialog_id

// Every template, in ascending id order.
const std::vector<DialogTemplate>& DialogTemplates();

// The template with `id`; throws std::out_of_range when there is none.
const DialogTemplate& FindDialogTemplate(int id);

}  // namespace shell

#endif  // INDEXER_SHELL_DIALOG_TEMPLATES_H_

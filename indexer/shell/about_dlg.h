#ifndef INDEXER_SHELL_ABOUT_DLG_H_
#define INDEXER_SHELL_ABOUT_DLG_H_

#include "ui/dialog.h"

namespace shell {

// CAboutDlg: the about box (template 100), which only shows its texts and closes with OK.
class CAboutDlg : public ui::Dialog {
 public:
  CAboutDlg();
};

}  // namespace shell

#endif  // INDEXER_SHELL_ABOUT_DLG_H_

#ifndef INDEXER_SHELL_SHARE_DLG_H_
#define INDEXER_SHELL_SHARE_DLG_H_

#include "ui/dialog.h"

namespace shell {

// CShareDlg: the warning every start shows (template 102, "試験中"): the program is a trial
// version. OK first shows the message box "Good Luck!", owned by the dialog, then ends the
// dialog with OK; "ｷｬﾝｾﾙ", Escape or the close box end it with Cancel.
class CShareDlg : public ui::Dialog {
 public:
  CShareDlg();

 protected:
  void OnOK() override;
};

}  // namespace shell

#endif  // INDEXER_SHELL_SHARE_DLG_H_

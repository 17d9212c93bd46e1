/*
 * Startup warning dialog whose OK shows "Good Luck!" before ending with OK.
 */
#include "shell/share_dlg.h"

#include "shell/control_ids.h"

namespace shell {

CShareDlg::CShareDlg() : Dialog(dialog_id::kStartupWarning) {}

void CShareDlg::OnOK() {
  ShowMessage("Good Luck!");
  EndDialog(ui::DialogResult::kOk);
}

}  // namespace shell

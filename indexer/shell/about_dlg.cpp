#include "shell/about_dlg.h"

#include "shell/dialog_templates.h"

namespace shell {

CAboutDlg::CAboutDlg() : Dialog(dialog_id::kAbout) {}

}  // namespace shell

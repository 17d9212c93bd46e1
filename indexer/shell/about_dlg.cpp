/*
 * Builds the about box from its dialog template ID.
 */
#include "shell/about_dlg.h"

#include "shell/control_ids.h"

namespace shell {

CAboutDlg::CAboutDlg() : Dialog(dialog_id::kAbout) {}

}  // namespace shell

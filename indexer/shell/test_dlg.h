#ifndef INDEXER_SHELL_TEST_DLG_H_
#define INDEXER_SHELL_TEST_DLG_H_

#include <string>

#include "platform/profile.h"
#include "ui/dialog.h"

namespace shell {

// CTestDlg: the keyword of the test search (dialog_id::kTestSearch; its controls are
// control::test_search, control_ids.h). It opens with the keyword field empty and the tag-form box
// from "Option"/"TagForm". Every change of the field runs the keyword checks
// (query/keyword_checks.h): a problem beeps, shows its message, replaces the field as the check
// says and puts the focus back on it. OK ("検索") refuses an empty keyword with its message (no
// beep), else removes one trailing white-space byte, writes the tag-form box to "Option"/"TagForm"
// and ends with OK.
class CTestDlg : public ui::Dialog {
 public:
  explicit CTestDlg(platform::Profile& application_profile);

  // After OK: the keyword to search and the tag-form setting.
  std::string m_keyword;
  int m_tagForm = 0;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnControlEvent(int control_id, ui::ControlEvent event) override;
  void DoDataExchange(ui::DataExchange& exchange) override;

 private:
  platform::Profile& profile_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_TEST_DLG_H_

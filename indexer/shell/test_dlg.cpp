#include "shell/test_dlg.h"

#include <optional>

#include "building/profile_keys.h"
#include "query/keyword_checks.h"
#include "shell/dialog_templates.h"

namespace shell {
namespace {

constexpr int kKeywordEdit = 104;
constexpr int kTagFormCheck = 136;

}  // namespace

CTestDlg::CTestDlg(platform::Profile& application_profile)
    : Dialog(dialog_id::kTestSearch), profile_(application_profile) {}

void CTestDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kKeywordEdit, m_keyword);
  exchange.Check(kTagFormCheck, m_tagForm);
}

void CTestDlg::OnInitDialog() {
  m_keyword.clear();
  m_tagForm = building::ReadInt(profile_, building::profile_keys::kOptionTagForm);
  UpdateData(false);
}

void CTestDlg::OnControlEvent(int control_id, ui::ControlEvent event) {
  if (control_id != kKeywordEdit || event != ui::ControlEvent::kTextChanged) return;
  // OnChangeKeyword. Setting the field below fires this again on the new text, which passes.
  UpdateData(true);
  const query::KeywordCheck check = query::CheckKeyword(m_keyword);
  if (check.problem == query::KeywordProblem::kNone) return;
  Beep();
  ShowMessage(query::KeywordProblemMessage(check.problem));
  controls().SetText(kKeywordEdit, check.field_text);
  SetFocus(kKeywordEdit);
}

void CTestDlg::OnOK() {
  UpdateData(true);
  const std::optional<std::string> keyword = query::AcceptKeyword(m_keyword);
  if (!keyword) {
    ShowMessage(query::EmptyKeywordMessage());
    SetFocus(kKeywordEdit);
    return;
  }
  m_keyword = *keyword;
  building::WriteInt(profile_, building::profile_keys::kOptionTagForm, m_tagForm);
  EndDialog(ui::DialogResult::kOk);
}

}  // namespace shell

/*
 * The test search's dialog: a keyword field and the tag-form box. Each opening clears the keyword
 * and loads the tag form from "Option"/"TagForm". Every change of the field's text goes through
 * query::CheckKeyword, and a problem beeps, shows its message and replaces the text. OK accepts
 * the keyword through query::AcceptKeyword, keeps its accepted form, saves the tag form and ends
 * with OK.
 */
#include "shell/test_dlg.h"

#include <optional>

#include "building/profile_keys.h"
#include "query/keyword_checks.h"
#include "shell/control_ids.h"

namespace shell {
namespace {

namespace id = control::test_search;

}  // namespace

CTestDlg::CTestDlg(platform::Profile& application_profile)
    : Dialog(dialog_id::kTestSearch), profile_(application_profile) {}

void CTestDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(id::kKeywordEdit, m_keyword);
  exchange.Check(id::kTagFormCheck, m_tagForm);
}

void CTestDlg::OnInitDialog() {
  // Unlike the search dialog, this one never opens with an earlier keyword.
  m_keyword.clear();
  m_tagForm = building::ReadInt(profile_, building::profile_keys::kOptionTagForm);
  UpdateData(false);
}

void CTestDlg::OnControlEvent(int control_id, ui::ControlEvent event) {
  // Every other control and event is ignored.
  if (control_id != id::kKeywordEdit || event != ui::ControlEvent::kTextChanged) return;
  // OnChangeKeyword. Setting the field below fires this again on the new text, which passes.
  UpdateData(true);
  const query::KeywordCheck check = query::CheckKeyword(m_keyword);
  if (check.problem == query::KeywordProblem::kNone) return;
  Beep();
  ShowMessage(query::KeywordProblemMessage(check.problem));
  controls().SetText(id::kKeywordEdit, check.field_text);
  SetFocus(id::kKeywordEdit);
}

void CTestDlg::OnOK() {
  UpdateData(true);
  // No accepted keyword: the empty-keyword message, and the dialog stays open with the focus on
  // the field.
  const std::optional<std::string> keyword = query::AcceptKeyword(m_keyword);
  if (!keyword) {
    ShowMessage(query::EmptyKeywordMessage());
    SetFocus(id::kKeywordEdit);
    return;
  }
  // The caller gets the accepted form, not the raw text of the field.
  m_keyword = *keyword;
  building::WriteInt(profile_, building::profile_keys::kOptionTagForm, m_tagForm);
  EndDialog(ui::DialogResult::kOk);
}

}  // namespace shell

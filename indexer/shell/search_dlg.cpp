/*
 * The search command's dialog: DoDataExchange moves the keyword, the four kind-of-entry boxes and
 * the tag-form box between the members and the controls. OnInitDialog loads only the tag form from
 * the profile, then fills the controls. OnOK reads them back, refuses a keyword with no words or
 * no box checked, and only then saves the tag form and ends. Types turns the box states into a
 * filter.
 */
#include "shell/search_dlg.h"

#include <algorithm>

#include "building/profile_keys.h"
#include "query/keyword_checks.h"
#include "shell/dialog_templates.h"
#include "shell/index_search_command.h"
#include "ui/ui_text.h"

namespace shell {

CSearchDlg::CSearchDlg(platform::Profile& application_profile)
    : Dialog(dialog_id::kSearch), profile_(application_profile) {}

const std::string& CSearchDlg::NoEntryTypeMessage() {
  return ui::Cp932Text("検索する項目の種類を一つ以上選んでください。");
}

query::EntryTypeFilter CSearchDlg::Types() const {
  query::EntryTypeFilter types;
  // All four checked: the filter is returned untouched, with nothing chosen, so it keeps every
  // kind, even kinds no box names.
  if (std::all_of(m_entryTypes.begin(), m_entryTypes.end(), [](int box) { return box != 0; })) {
    return types;
  }
  // Otherwise each checked box adds the type of its kEntryTypeNames entry, which need not equal
  // the box's index.
  for (std::size_t i = 0; i < m_entryTypes.size(); ++i) {
    if (m_entryTypes[i] != 0) types.Keep(query::kEntryTypeNames[i].type);
  }
  return types;
}

void CSearchDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(control::search::kKeywordEdit, m_keyword);
  for (std::size_t i = 0; i < m_entryTypes.size(); ++i) {
    exchange.Check(control::search::kEntryTypeChecks[i], m_entryTypes[i]);
  }
  exchange.Check(control::search::kTagFormCheck, m_tagForm);
}

void CSearchDlg::OnInitDialog() {
  // The keyword and boxes keep whatever the caller set, so the dialog opens with them.
  m_tagForm = building::ReadInt(profile_, building::profile_keys::kOptionTagForm);
  UpdateData(false);
}

void CSearchDlg::OnOK() {
  UpdateData(true);
  // A field of spaces alone, single- or double-byte, splits into no words and counts as empty.
  if (SplitKeywords(m_keyword).empty()) {
    ShowMessage(query::EmptyKeywordMessage());
    SetFocus(control::search::kKeywordEdit);
    return;
  }
  if (std::none_of(m_entryTypes.begin(), m_entryTypes.end(), [](int box) { return box != 0; })) {
    ShowMessage(NoEntryTypeMessage());
    SetFocus(control::search::kEntryTypeChecks[0]);
    return;
  }
  // Written only after both checks pass; a cancelled dialog leaves the profile as it was.
  building::WriteInt(profile_, building::profile_keys::kOptionTagForm, m_tagForm);
  EndDialog(ui::DialogResult::kOk);
}

}  // namespace shell

#ifndef INDEXER_SHELL_SEARCH_DLG_H_
#define INDEXER_SHELL_SEARCH_DLG_H_

#include <array>
#include <string>

#include "platform/profile.h"
#include "query/entry_type_filter.h"
#include "ui/dialog.h"

namespace shell {

// CSearchDlg: what the search command ("検索") looks for. It opens with the keyword and the
// boxes of the kinds of entry as the last search left them in this run of the program (a first
// search: empty, every kind checked), and the tag-form box from "Option"/"TagForm", which the
// test search shares. OK ("検索") refuses an empty keyword field with the test search's message
// and no kind checked with its own, putting the focus back; otherwise it writes the tag-form
// box to "Option"/"TagForm" and ends with OK. The field takes any text: words, patterns with
// '*' and '?', several of them separated by spaces, double-byte characters too.
class CSearchDlg : public ui::Dialog {
 public:
  explicit CSearchDlg(platform::Profile& application_profile);

  // In: what the dialog opens with. After OK: what to search.
  std::string m_keyword;
  std::array<int, 4> m_entryTypes = {1, 1, 1, 1};  // check states, as kEntryTypeNames
  int m_tagForm = 0;

  // The kinds of entry the boxes keep: every kind, whatever the index holds, when all four are
  // checked.
  query::EntryTypeFilter Types() const;

  // The message for OK with no kind of entry checked (code page 932).
  static const std::string& NoEntryTypeMessage();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::DataExchange& exchange) override;

 private:
  platform::Profile& profile_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_SEARCH_DLG_H_

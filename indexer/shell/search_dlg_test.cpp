/*
 * Scripted dialogs of a RecordingUserInterface drive CSearchDlg: each script runs while the dialog
 * is open, reads and changes its controls and clicks buttons. Afterwards the test checks the
 * recorded events, the dialog's members and the profile writes. The last test runs the search menu
 * command of CIndexerView over an index built from a small source file and checks the lines it
 * puts in the document.
 */
#include "shell/search_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "shell/dialog_templates.h"
#include "shell/index_search_command.h"
#include "shell/indexer_view.h"
#include "testing/command_fixture.h"
#include "testing/profile_fixture.h"
#include "ui/recording_user_interface.h"

namespace shell {
namespace {

using testing_support::Sjis;
using ui::DialogDriver;
using ui::DialogResult;
namespace search = control::search;

TEST(SearchDlgTest, OpensWithWhatItIsGivenAndTheStoredTagFormAndChecksItsOk) {
  testing_support::ProfileFixture fixture;
  // The stored "1" must show as a checked tag-form box, since OnInitDialog reads it.
  fixture.app().WriteString("Option", "TagForm", "1");
  ui::RecordingUserInterface ui;
  ui.AddDialogScript([](DialogDriver& user) {
    // The keyword and boxes are the members set before DoModal, {1, 0, 1, 1}.
    EXPECT_EQ(user.controls().Text(search::kKeywordEdit), "left over");
    EXPECT_EQ(user.controls().Check(search::kEntryTypeChecks[0]), 1);
    EXPECT_EQ(user.controls().Check(search::kEntryTypeChecks[1]), 0);
    EXPECT_EQ(user.controls().Check(search::kTagFormCheck), 1);
    // An empty field (spaces only): the test search's message, no beep.
    user.Type(search::kKeywordEdit, Sjis(" 　"));
    // A refused OK keeps the dialog open and moves the focus back to the field.
    user.Click(ui::kOkButton);
    EXPECT_TRUE(user.is_open());
    EXPECT_EQ(user.controls().focus(), search::kKeywordEdit);
    // No kind checked: its own message.
    user.Type(search::kKeywordEdit, "appl* " + Sjis("りんご"));
    user.SetCheck(search::kEntryTypeChecks[0], 0);
    user.SetCheck(search::kEntryTypeChecks[2], 0);
    user.SetCheck(search::kEntryTypeChecks[3], 0);
    // Box 1 was unchecked from the start, so now no box is checked.
    user.Click(ui::kOkButton);
    EXPECT_TRUE(user.is_open());
    EXPECT_EQ(user.controls().focus(), search::kEntryTypeChecks[0]);
    // Double-byte characters and patterns are taken as typed.
    user.SetCheck(search::kEntryTypeChecks[2], 1);
    user.SetCheck(search::kTagFormCheck, 0);
    // Box 2 checked again lets OK pass; it ends the dialog and saves the tag form, now 0.
    user.Click(ui::kOkButton);
  });
  CSearchDlg dialog(fixture.app());
  dialog.m_keyword = "left over";
  dialog.m_entryTypes = {1, 0, 1, 1};
  EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk);
  // Two messages and one result, with no beep in between.
  EXPECT_EQ(ui.events(), (std::vector<std::string>{
                             "message: " + Sjis("キーワードを入力してください。"),
                             "message: " + CSearchDlg::NoEntryTypeMessage(), "dialog 109: ok"}));
  EXPECT_EQ(dialog.m_keyword, "appl* " + Sjis("りんご"));
  EXPECT_EQ(dialog.m_tagForm, 0);
  // The last profile write is the tag form that OnOK saved.
  EXPECT_EQ(fixture.profiles.writes().back(), "app WriteInt [Option] TagForm=0");
  // Only bilingual text is kept; with every box checked, every kind is (even odd ones).
  const query::EntryTypeFilter types = dialog.Types();
  // Types maps the checked boxes of {1, 0, 1, 1} through kEntryTypeNames, so type 3 is kept while
  // types 0 and 4 are not.
  EXPECT_TRUE(types.Keeps(3));
  EXPECT_FALSE(types.Keeps(0));
  EXPECT_FALSE(types.Keeps(4));
  dialog.m_entryTypes = {1, 1, 1, 1};
  // With every box checked nothing is chosen, and type 7, which no box names, is still kept.
  EXPECT_FALSE(dialog.Types().chosen());
  EXPECT_TRUE(dialog.Types().Keeps(7));
}

TEST(SearchDlgTest, ItsControlsAreInItsTemplateWithTheKindsOfEntry) {
  // The template found by the dialog's own id must hold every control that DoDataExchange
  // exchanges, each of the right kind.
  const DialogTemplate& layout = FindDialogTemplate(dialog_id::kSearch);
  EXPECT_EQ(layout.caption, Sjis("検索"));
  EXPECT_EQ(layout.Find(search::kKeywordEdit)->kind, ControlKind::kEdit);
  EXPECT_EQ(layout.Find(ui::kOkButton)->text, Sjis("検索"));
  EXPECT_EQ(layout.Find(search::kTagFormCheck)->text, Sjis("タグ形式で出力"));
  for (std::size_t i = 0; i < search::kEntryTypeChecks.size(); ++i) {
    EXPECT_EQ(layout.Find(search::kEntryTypeChecks[i])->kind, ControlKind::kCheckBox);
  }
  EXPECT_EQ(layout.Find(search::kEntryTypeChecks[2])->text, Sjis("ﾊﾞｲﾘﾝｶﾞﾙ (例文)"));
}

// The menu command: its dialog, then the search, whose lines fill the document; the next
// dialog opens with what was asked.
TEST(SearchCommandTest, TheMenuCommandSearchesWhatItsDialogAsksAndRemembersIt) {
  testing_support::CommandFixture fixture;
  const std::string dic = fixture.Folder("dic");
  // Two headwords match APPL*, one line begins "* " and one entry does not match, so both the
  // pattern and the unchecked box narrow the result.
  fixture.WriteFile("dic/FENG5A.TXT", Sjis("■apple : りんご\r\n■apply : 適用する\r\n"
                                           "* see apple\r\n■banana : バナナ\r\n"));
  // Builds the index in idx from the files in dic matching FENG5*.*; the command needs it.
  ASSERT_TRUE(fixture.BuildGeneralFiles(dic, fixture.Folder("idx"), "FENG5*.*"));
  CIndexerView view(fixture.context);
  fixture.ui.AddDialogScript([](DialogDriver& user) {
    user.Type(search::kKeywordEdit, "APPL*");
    user.SetCheck(search::kEntryTypeChecks[1], 0);  // not the lines beginning "* "
    user.Click(ui::kOkButton);
  });
  ASSERT_TRUE(view.IsEnabled(command::kSearch));
  view.Run(command::kSearch);
  // Only the two matching headword lines come back, their "\r\n" ends now "\n".
  EXPECT_EQ(
      std::vector<std::string>(fixture.document.lines().begin(), fixture.document.lines().end()),
      (std::vector<std::string>{Sjis("■apple : りんご\n"), Sjis("■apply : 適用する\n")}));
  // A finished search beeps, and the busy count is back to 0.
  EXPECT_EQ(fixture.ui.events().back(), "beep");
  EXPECT_EQ(fixture.context.busy(), 0);

  fixture.ui.AddDialogScript([](DialogDriver& user) {
    // The second dialog opens with the first one's keyword and boxes, which the command keeps
    // between runs.
    EXPECT_EQ(user.controls().Text(search::kKeywordEdit), "APPL*");
    EXPECT_EQ(user.controls().Check(search::kEntryTypeChecks[1]), 0);
    user.Click(ui::kCancelButton);
  });
  view.Run(command::kSearch);
  EXPECT_EQ(fixture.document.lines().GetCount(), 2u);  // a cancelled search changes nothing

  // While a command runs the search is disabled and does nothing.
  fixture.context.busy_flag() = 1;
  EXPECT_FALSE(view.IsEnabled(command::kSearch));
  const std::size_t events = fixture.ui.events().size();
  view.Run(command::kSearch);
  EXPECT_EQ(fixture.ui.events().size(), events);
  fixture.context.busy_flag() = 0;

  // A pattern of more words than a search takes: the message, and nothing listed.
  std::string many;
  // Words w0 to w1000 are 1001 distinct words, so w* matches one more than the limit of 1000.
  for (int i = 0; i <= 1000; ++i) many += "w" + std::to_string(i) + "\r\n";
  fixture.WriteFile("dic/FENG5B.TXT", many);
  ASSERT_TRUE(fixture.BuildGeneralFiles(dic, fixture.Folder("idx"), "FENG5*.*"));
  fixture.ui.AddDialogScript([](DialogDriver& user) {
    user.Type(search::kKeywordEdit, "w*");
    user.Click(ui::kOkButton);
  });
  view.Run(command::kSearch);
  // The message names the pattern, the 1001 matches and the limit, and the document then holds no
  // lines.
  EXPECT_EQ(fixture.ui.events().back(), "message: " + TooManyWordsMessage("w*", 1001, 1000));
  EXPECT_EQ(fixture.document.lines().GetCount(), 0u);
}

}  // namespace
}  // namespace shell

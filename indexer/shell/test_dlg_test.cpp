/*
 * Drives CTestDlg modally against a profile fixture. The scripts added to a RecordingUserInterface
 * act as the user while DoModal runs, and the recorded events, the dialog's members and the
 * profile writes are compared once it returns. The tests cover the dialog's opening state, the
 * keyword checks run on each change of the field, what OK stores, the refusal of an empty keyword
 * and the controls of its template.
 */
#include "shell/test_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/dialog_templates.h"
#include "testing/profile_fixture.h"
#include "ui/recording_user_interface.h"

namespace shell {
namespace {

using testing_support::Sjis;
using ui::DialogDriver;
using ui::DialogResult;

namespace id = control::test_search;

class TestDlgTest : public ::testing::Test {
 protected:
  // Gives each test a profile: app() is what the dialog reads and writes, and profiles records its
  // writes.
  testing_support::ProfileFixture fixture;
};

TEST_F(TestDlgTest, OpensWithAnEmptyKeywordAndTheStoredTagForm) {
  struct Case {
    const char* stored;  // "Option"/"TagForm", or nullptr for none
    int check;
  };
  // nullptr leaves the entry unset, so it must come first: the fixture is not cleared between
  // cases, and the "0" written after "1" must read back as unchecked.
  const std::vector<Case> cases = {{nullptr, 0}, {"1", 1}, {"0", 0}};
  for (const Case& c : cases) {
    if (c.stored != nullptr) fixture.app().WriteString("Option", "TagForm", c.stored);
    ui::RecordingUserInterface ui;
    ui.AddDialogScript([&c](DialogDriver& user) {
      EXPECT_EQ(user.controls().Text(id::kKeywordEdit), "");
      EXPECT_EQ(user.controls().Check(id::kTagFormCheck), c.check);
    });
    CTestDlg dialog(fixture.app());
    // A value left in m_keyword must not reach the field; the field opens empty whatever the
    // member holds.
    dialog.m_keyword = "left over";
    // The script clicks no button, so the dialog is expected to end as a cancel.
    EXPECT_EQ(dialog.DoModal(ui), DialogResult::kCancel);
  }
}

TEST_F(TestDlgTest, EveryChangeOfTheKeywordIsChecked) {
  const std::string starts_with_space =
      Sjis("不正な文字が入力されました!!英数字で始まってないとダメです。");
  const std::string double_byte = Sjis("２バイトコードは使用できません!!");
  const std::string one_word = Sjis("一語単位で御願いします!!");
  struct Case {
    std::string typed;
    std::string field;    // what the field holds afterwards
    std::string message;  // empty: the text passes
  };
  // Leading white space (space, tab, CR) empties the field, and so does a double-byte character
  // anywhere. A second word is cut off, leaving the first. A single trailing space passes.
  const std::vector<Case> cases = {
      {"apple", "apple", ""},
      {"apple ", "apple ", ""},
      {"3d", "3d", ""},
      {" red", "", starts_with_space},
      {"\tred", "", starts_with_space},
      {"\r", "", starts_with_space},
      {" " + Sjis("表"), "", starts_with_space},  // white space is checked first
      {Sjis("表"), "", double_byte},
      {Sjis("apple表"), "", double_byte},
      {"red apple", "red", one_word},
      {"red\tapple pie", "red", one_word},
  };
  for (const Case& c : cases) {
    ui::RecordingUserInterface ui;
    ui.AddDialogScript([&c](DialogDriver& user) {
      // Focus is moved away first, so the later focus check proves that the dialog itself put it
      // back on the keyword field.
      user.controls().SetFocus(id::kTagFormCheck);
      user.Type(id::kKeywordEdit, c.typed);
      EXPECT_EQ(user.controls().Text(id::kKeywordEdit), c.field) << c.typed;
      if (!c.message.empty()) {
        EXPECT_EQ(user.controls().focus(), id::kKeywordEdit) << c.typed;
      }
    });
    CTestDlg dialog(fixture.app());
    dialog.DoModal(ui);
    std::vector<std::string> expected;
    // A refused text records a beep and then its message. Every run ends with the cancel event,
    // since the script clicks no button.
    if (!c.message.empty()) expected = {"beep", "message: " + c.message};
    expected.push_back("dialog 103: cancel");
    EXPECT_EQ(ui.events(), expected) << c.typed;
  }
}

TEST_F(TestDlgTest, SearchAcceptsOneWordWithoutItsLastWhiteSpaceAndWritesTheTagForm) {
  struct Case {
    std::string typed;
    int tag_form;
    std::string keyword;
  };
  // At OK only one trailing white-space byte is removed. In the 299-byte case both spaces lie
  // beyond what the checks see, so one of them stays in m_keyword.
  const std::vector<Case> cases = {
      {"Apple", 1, "Apple"},
      {"apple ", 0, "apple"},
      {"apple  ", 1, "apple"},  // the check has left the first word
      // The checks see the first 299 bytes; of what lies beyond, only the last byte goes.
      {std::string(299, 'a') + "  ", 0, std::string(299, 'a') + " "},
      {"apple\t", 0, "apple"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so writes() holds this run's writes alone: exactly one WriteInt of
    // the box's state.
    fixture.profiles.Clear();
    ui::RecordingUserInterface ui;
    ui.AddDialogScript([&c](DialogDriver& user) {
      user.Type(id::kKeywordEdit, c.typed);
      user.SetCheck(id::kTagFormCheck, c.tag_form);
      // OK comes after the box is set, so the TagForm written is the state the user left.
      user.Click(ui::kOkButton);
    });
    CTestDlg dialog(fixture.app());
    EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk) << c.typed;
    EXPECT_EQ(dialog.m_keyword, c.keyword);
    EXPECT_EQ(dialog.m_tagForm, c.tag_form);
    EXPECT_EQ(fixture.profiles.writes(), std::vector<std::string>{"app WriteInt [Option] TagForm=" +
                                                                  std::to_string(c.tag_form)})
        << c.typed;
  }
}

TEST_F(TestDlgTest, AnEmptyKeywordIsRefusedWithoutABeepAndCancelWritesNothing) {
  ui::RecordingUserInterface ui;
  ui.AddDialogScript([](DialogDriver& user) {
    user.SetCheck(id::kTagFormCheck, 1);
    user.Click(ui::kOkButton);
    // The refusal leaves the dialog open with focus on the keyword field, so Cancel is still
    // needed to end it.
    EXPECT_TRUE(user.is_open());
    EXPECT_EQ(user.controls().focus(), id::kKeywordEdit);
    user.Click(ui::kCancelButton);
  });
  CTestDlg dialog(fixture.app());
  EXPECT_EQ(dialog.DoModal(ui), DialogResult::kCancel);
  // Only the message is recorded, with no beep, unlike the keyword checks.
  EXPECT_EQ(ui.events(),
            (std::vector<std::string>{"message: " + Sjis("キーワードを入力してください。"),
                                      "dialog 103: cancel"}));
  // Cancel writes nothing, not even the box that was checked before OK was refused.
  EXPECT_TRUE(fixture.profiles.writes().empty());
}

TEST_F(TestDlgTest, ItsControlsAreInItsTemplate) {
  // The template is looked up through the id the dialog reports, so the test follows whatever id
  // CTestDlg uses.
  const DialogTemplate& layout = FindDialogTemplate(CTestDlg(fixture.app()).template_id());
  EXPECT_EQ(layout.Find(id::kKeywordEdit)->kind, ControlKind::kEdit);
  EXPECT_EQ(layout.Find(id::kTagFormCheck)->kind, ControlKind::kCheckBox);
  // The note: its first two sentences as they are, then one of our own.
  const std::string first_two =
      Sjis("単語検索あり・大文字小文字の同一視という設定になっています。変更はできません。");
  bool note_found = false;
  for (const ControlTemplate& control : layout.controls) {
    // The note must begin with the two sentences and carry more text after them; the last control
    // that starts with them decides.
    if (control.text.starts_with(first_two)) note_found = control.text.size() > first_two.size();
  }
  EXPECT_TRUE(note_found);
}

}  // namespace
}  // namespace shell

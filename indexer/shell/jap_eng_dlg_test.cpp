/*
 * Tests the CJapEngDlg file-selection dialog by driving it through a RecordingUserInterface. Each
 * test queues one or more scripts, builds the dialog on the ProfileFixture's application profile
 * and calls DoModal. The scripts then act as the user on each dialog as it opens, in the order
 * they were queued. Results are checked three ways: control texts read inside the scripts, the
 * ordered list of messages and dialog endings the interface records, and the profile writes the
 * fixture logs. The profile is shared by every case, so a test that reuses the fixture clears it
 * between cases, and tests that need a clean event log build a fresh interface per case.
 */
#include "shell/jap_eng_dlg.h"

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

namespace id = control::file_selection;
namespace chooser_id = control::directory_chooser;

using building::BuildMode;

// Pairs a build mode with the profile section its values are read from and written to, so one test
// can run once per mode.
struct Mode {
  BuildMode mode;
  std::string section;
};
const Mode kModes[] = {{BuildMode::kJapaneseEnglish, "Japanese-English"},
                       {BuildMode::kGeneric, "Generic"}};

// Reads the three edit boxes in the order the tests' expectations list them: file name, directory,
// index directory.
std::vector<std::string> Boxes(DialogDriver& user) {
  return {user.controls().Text(id::kFileNameEdit), user.controls().Text(id::kDirNameEdit),
          user.controls().Text(id::kIndexDirEdit)};
}

class JapEngDlgTest : public ::testing::Test {
 protected:
  // Runs the dialog in `mode` on the fixture's profile with `script`; returns how it ended.
  DialogResult Run(BuildMode mode, ui::DialogScript script) {
    // The script must be queued before DoModal, which runs it as the user while the dialog is
    // open.
    ui.AddDialogScript(std::move(script));
    CJapEngDlg dialog(fixture.app(), mode);
    return dialog.DoModal(ui);
  }

  testing_support::ProfileFixture fixture;
  ui::RecordingUserInterface ui;
};

TEST_F(JapEngDlgTest, OpensWithTheModesLabelAndOnlyTheModesValues) {
  // The Japanese-English section has no IndexDir, so its third box must open empty. Every Generic
  // value differs from its Japanese-English counterpart, so a box showing the other section's
  // value fails.
  fixture.app().WriteString("Generic", "FileName", "*.LOG");
  fixture.app().WriteString("Generic", "DirName", "C:\\LOGS\\");
  fixture.app().WriteString("Generic", "IndexDir", "C:\\IDX\\");
  fixture.app().WriteString("Japanese-English", "FileName", "JE*.TXT");
  fixture.app().WriteString("Japanese-English", "DirName", "C:\\JE\\");
  struct Case {
    BuildMode mode;
    std::string label;
    std::vector<std::string> boxes;  // file name, directory, index directory
  };
  const std::vector<Case> cases = {
      // an empty value stays empty
      {BuildMode::kJapaneseEnglish, Sjis("和英モードです"), {"JE*.TXT", "C:\\JE\\", ""}},
      {BuildMode::kGeneric, Sjis("汎用モードです"), {"*.LOG", "C:\\LOGS\\", "C:\\IDX\\"}},
      // any other mode is the Japanese-English one
      {static_cast<BuildMode>(7), Sjis("和英モードです"), {"JE*.TXT", "C:\\JE\\", ""}},
  };
  for (const Case& c : cases) {
    // The ending is not checked: the script only reads what the dialog shows on opening and clicks
    // nothing.
    Run(c.mode, [&c](DialogDriver& user) {
      EXPECT_EQ(user.controls().Text(id::kModeLabel), c.label) << static_cast<int>(c.mode);
      EXPECT_EQ(Boxes(user), c.boxes) << static_cast<int>(c.mode);
    });
  }
}

TEST_F(JapEngDlgTest, OkChecksTheThreeBoxesInOrderThenWritesTheModesSection) {
  for (const Mode& m : kModes) {
    // Clearing the profile makes each mode open with empty boxes and leaves only this mode's
    // writes in the log.
    fixture.profiles.Clear();
    // The interface is shared across modes, so only the events recorded after this point belong to
    // this run.
    const std::size_t events_before = ui.events().size();
    CJapEngDlg dialog(fixture.app(), m.mode);
    ui.AddDialogScript([](DialogDriver& user) {
      EXPECT_EQ(Boxes(user), (std::vector<std::string>{"", "", ""}));  // first use
      // Four OK clicks: each of the first three finds the next box still empty, shows its message
      // and leaves the dialog open; the fourth finds all three filled and closes it.
      user.Click(ui::kOkButton);
      user.Type(id::kFileNameEdit, "*.TXT");
      user.Click(ui::kOkButton);
      user.Type(id::kDirNameEdit, "/DIC");  // host form, without the final backslash
      user.Click(ui::kOkButton);
      EXPECT_TRUE(user.is_open());
      user.Type(id::kIndexDirEdit, "C:\\IDX\\");
      user.Click(ui::kOkButton);
    });
    EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk) << m.section;
    // Exactly one message per missing box, in box order, then the OK ending, with no other events
    // between them.
    EXPECT_EQ(std::vector<std::string>(ui.events().begin() + static_cast<long>(events_before),
                                       ui.events().end()),
              (std::vector<std::string>{"message: " + Sjis("ファイル名がありません"),
                                        "message: " + Sjis("ﾃﾞｨﾚｸﾄﾘ名がありません"),
                                        "message: " + Sjis("ｲﾝﾃﾞｯｸｽﾃﾞｨﾚｸﾄﾘがありません"),
                                        "dialog 107: ok"}))
        << m.section;
    // Writes happen only on the successful OK and in this order: the mode's three keys, then
    // IndexDir again under Current. DirName is stored as C:\DIC\, converted from the typed /DIC.
    EXPECT_EQ(fixture.profiles.writes(),
              (std::vector<std::string>{"app WriteString [" + m.section + "] FileName=*.TXT",
                                        "app WriteString [" + m.section + "] DirName=C:\\DIC\\",
                                        "app WriteString [" + m.section + "] IndexDir=C:\\IDX\\",
                                        "app WriteString [Current] IndexDir=C:\\IDX\\"}))
        << m.section;
    // After DoModal the dialog still holds the values it stored, the directory in its converted
    // form.
    EXPECT_EQ(dialog.values().m_fileName, "*.TXT");
    EXPECT_EQ(dialog.values().m_dirName, "C:\\DIC\\");
    EXPECT_EQ(dialog.values().m_indexDir, "C:\\IDX\\");
  }
}

TEST_F(JapEngDlgTest, OnlyTheFirstMissingValueIsReported) {
  struct Case {
    std::vector<std::string> boxes;  // file name, directory, index directory
    std::string message;
  };
  // Each case makes a different box the first empty one. The second case leaves two boxes empty
  // and still expects only the directory message.
  const std::vector<Case> cases = {
      {{"", "C:\\DIC\\", "C:\\IDX\\"}, Sjis("ファイル名がありません")},
      {{"*.TXT", "", ""}, Sjis("ﾃﾞｨﾚｸﾄﾘ名がありません")},
      {{"*.TXT", "C:\\DIC\\", ""}, Sjis("ｲﾝﾃﾞｯｸｽﾃﾞｨﾚｸﾄﾘがありません")},
  };
  for (const Case& c : cases) {
    // A fresh interface per case, so its event list holds just this case's message and ending.
    ui::RecordingUserInterface fresh_ui;
    fresh_ui.AddDialogScript([&c](DialogDriver& user) {
      user.Type(id::kFileNameEdit, c.boxes[0]);
      user.Type(id::kDirNameEdit, c.boxes[1]);
      user.Type(id::kIndexDirEdit, c.boxes[2]);
      user.Click(ui::kOkButton);
      EXPECT_TRUE(user.is_open());
    });
    CJapEngDlg dialog(fixture.app(), BuildMode::kJapaneseEnglish);
    // The one OK click fails the check and the script ends with the dialog still open; the dialog
    // then ends as a cancel.
    EXPECT_EQ(dialog.DoModal(fresh_ui), DialogResult::kCancel);
    EXPECT_EQ(fresh_ui.events(),
              (std::vector<std::string>{"message: " + c.message, "dialog 107: cancel"}));
  }
  // No case reached a valid OK, so nothing may have been written to the profile.
  EXPECT_TRUE(fixture.profiles.writes().empty());
}

TEST_F(JapEngDlgTest, EachBrowseButtonChoosesTheDirectoryOfItsBox) {
  // Two distinct folders: whether the own box ends up showing start or chosen tells whether the
  // chooser's path was taken.
  const std::string chosen = fixture.Folder("chosen");
  const std::string start = fixture.Folder("start");
  struct Case {
    int button;
    int own_box;
    int other_box;
    bool confirm;
  };
  // Each browse button is tried once with OK and once with Cancel in the chooser. The other box
  // must stay untouched either way.
  const std::vector<Case> cases = {
      {id::kChooseDirectory, id::kDirNameEdit, id::kIndexDirEdit, true},
      {id::kChooseIndexDirectory, id::kIndexDirEdit, id::kDirNameEdit, true},
      {id::kChooseDirectory, id::kDirNameEdit, id::kIndexDirEdit, false},
      {id::kChooseIndexDirectory, id::kIndexDirEdit, id::kDirNameEdit, false},
  };
  for (const Case& c : cases) {
    ui::RecordingUserInterface fresh_ui;
    fresh_ui.AddDialogScript([&](DialogDriver& user) {
      user.Type(c.own_box, start);
      user.Type(c.other_box, "C:\\OTHER\\");
      user.Click(c.button);
      EXPECT_EQ(user.controls().Text(c.own_box), c.confirm ? chosen : start) << c.button;
      EXPECT_EQ(user.controls().Text(c.other_box), "C:\\OTHER\\") << c.button;
    });
    // The second script drives the directory chooser that the browse click opens. The chooser must
    // open on the own box's current text.
    fresh_ui.AddDialogScript([&](DialogDriver& chooser) {
      EXPECT_EQ(chooser.controls().Text(chooser_id::kPathEdit), start) << c.button;
      chooser.Type(chooser_id::kPathEdit, chosen);
      // On Cancel the typed path is discarded and the own box keeps start.
      chooser.Click(c.confirm ? ui::kOkButton : ui::kCancelButton);
    });
    CJapEngDlg dialog(fixture.app(), BuildMode::kGeneric);
    dialog.DoModal(fresh_ui);
    // Exactly two dialogs open, the main one and then one chooser, so a browse click opens nothing
    // else.
    EXPECT_EQ(fresh_ui.dialogs(),
              (std::vector<int>{dialog_id::kFileSelection, dialog_id::kDirectoryChooser}))
        << c.button;
  }
}

TEST_F(JapEngDlgTest, ItsControlsAreInItsTemplate) {
  // The template is found through the dialog's own template_id, so the test checks whichever
  // template the dialog actually uses.
  const DialogTemplate& layout =
      FindDialogTemplate(CJapEngDlg(fixture.app(), BuildMode::kJapaneseEnglish).template_id());
  EXPECT_EQ(layout.caption, Sjis("ファイル指定"));
  for (int box : {id::kFileNameEdit, id::kDirNameEdit, id::kIndexDirEdit}) {
    ASSERT_NE(layout.Find(box), nullptr) << box;
    EXPECT_EQ(layout.Find(box)->kind, ControlKind::kEdit) << box;
  }
  EXPECT_EQ(layout.Find(id::kModeLabel)->kind, ControlKind::kLabel);
  for (int button : {id::kChooseDirectory, id::kChooseIndexDirectory}) {
    ASSERT_NE(layout.Find(button), nullptr) << button;
    EXPECT_EQ(layout.Find(button)->kind, ControlKind::kButton) << button;
  }
}

}  // namespace
}  // namespace shell

/*
 * Drives CFengDicDlg through a recording user interface: each test queues dialog scripts that type
 * into boxes and click buttons as a person would, runs the dialog modally on a profile fixture,
 * then checks how it ended, what the profile received, which file prompts and messages were
 * recorded, and which directory is current afterwards. Each dialog that opens takes the next
 * queued script, so a directory chooser opened from a button click takes the script queued after
 * the main dialog's. The fixture provides "cwd" and "dic" folders in a temporary directory and
 * makes "cwd" current, so defaults and the directory a browse leaves behind can be compared with
 * known paths.
 */
#include "shell/feng_dic_dlg.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/current_directory.h"
#include "shell/dialog_templates.h"
#include "testing/profile_fixture.h"
#include "ui/recording_user_interface.h"

namespace shell {
namespace {

using testing_support::ScopedCurrentDirectory;
using testing_support::Sjis;
using ui::DialogDriver;
using ui::DialogResult;
using ui::FilePrompt;
using Boxes = std::map<int, std::string>;

namespace id = control::dictionary_selection;
namespace chooser_id = control::directory_chooser;

// Every box.
constexpr int kAllBoxes[] = {id::kFileNamesEdit, id::kDirectoryEdit, id::kIndexDirEdit,
                             id::kHoiEdit,       id::kBilingEdit,    id::kTechEdit,
                             id::kProperEdit,    id::kRyakuEdit};

class FengDicDlgTest : public ::testing::Test {
 protected:
  // Members initialize in declaration order: the fixture exists before Folder names "cwd" and
  // "dic", and in_cwd, declared last, makes the cwd folder current only after Folder("cwd") has
  // run. cwd ends with a backslash, which is why the tests compare against cwd + "idx\\je\\".
  FengDicDlgTest()
      : cwd(fixture.Folder("cwd")),
        dic(fixture.Folder("dic")),
        in_cwd(fixture.temp.path() / "cwd") {}

  // Runs a dialog on the fixture's profile with `script` on `ui`; returns how it ended.
  DialogResult Run(ui::RecordingUserInterface& ui, ui::DialogScript script) {
    // The script is queued before the dialog exists; DoModal runs it once the dialog has opened
    // and loaded its values.
    ui.AddDialogScript(std::move(script));
    // A new dialog on the fixture's profile, so whatever it saves stays in fixture.profiles for
    // the test to check.
    CFengDicDlg dialog(fixture.app());
    return dialog.DoModal(ui);
  }

  // Reads all eight boxes into one map, so a comparison also catches a change in a box the case
  // did not expect.
  static Boxes BoxesOf(DialogDriver& user) {
    Boxes boxes;
    for (int box : kAllBoxes) boxes[box] = user.controls().Text(box);
    return boxes;
  }

  testing_support::ProfileFixture fixture;
  std::string cwd;
  std::string dic;
  ScopedCurrentDirectory in_cwd;
};

// The fixture's profile starts empty, so Load shows its defaults: "FENG5*.*" and the current
// directory (cwd) for both directories.
TEST_F(FengDicDlgTest, FirstRunShowsTheDefaultsAndCancelWritesNothing) {
  ui::RecordingUserInterface ui;
  EXPECT_EQ(Run(ui,
                [this](DialogDriver& user) {
                  EXPECT_EQ(BoxesOf(user), (Boxes{{id::kFileNamesEdit, "FENG5*.*"},
                                                  {id::kDirectoryEdit, cwd},
                                                  {id::kIndexDirEdit, cwd},
                                                  {id::kHoiEdit, ""},
                                                  {id::kBilingEdit, ""},
                                                  {id::kTechEdit, ""},
                                                  {id::kProperEdit, ""},
                                                  {id::kRyakuEdit, ""}}));
                  user.Click(ui::kCancelButton);
                }),
            DialogResult::kCancel);
  // writes() records every profile write, so an empty record shows that Cancel saved nothing, not
  // even the loaded defaults.
  EXPECT_TRUE(fixture.profiles.writes().empty());
}

// The directories go to the build as it can use them: typed in host form, relative, or without
// the final backslash, they become "C:\...\"; another drive is refused with the reason, the
// dialog stays open and nothing is saved.
TEST_F(FengDicDlgTest, OkTurnsTypedDirectoriesIntoTheFormTheBuildUses) {
  // The temporary directory in host form; typing host + "/dic" checks that a host path comes out
  // as the program-form dic.
  const std::string host = fixture.temp.path().string();
  ui::RecordingUserInterface ui;
  CFengDicDlg dialog(fixture.app());
  ui.AddDialogScript([&](DialogDriver& user) {
    // D: is not the root drive, so OK refuses it: the dialog stays open, focus moves to the index
    // box, and nothing is written.
    user.Type(id::kIndexDirEdit, "D:\\idx");
    user.Click(ui::kOkButton);
    EXPECT_TRUE(user.is_open());
    EXPECT_EQ(user.controls().focus(), id::kIndexDirEdit);
    EXPECT_TRUE(fixture.profiles.writes().empty());
    // Both directory boxes are typed again, since after the refusal the index box still holds
    // "D:\\idx".
    user.Type(id::kDirectoryEdit, host + "/dic");
    // Resolved against the current directory: "idx/je" becomes cwd + "idx\\je\\", with backslashes
    // and a final backslash.
    user.Type(id::kIndexDirEdit, "idx/je");  // under the current directory
    user.Click(ui::kOkButton);
  });
  EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk);
  // Exactly one message, the refusal of D:; the second OK shows none.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text, Sjis("ドライブ D: はありません(C: がルートです): D:\\idx"));
  EXPECT_EQ(dialog.values().m_directory, dic);
  EXPECT_EQ(dialog.values().m_indexDir, cwd + "idx\\je\\");
  EXPECT_EQ(fixture.app().GetString("FENGDIC", "Directory", ""), dic);
  EXPECT_EQ(fixture.app().GetString("Current", "IndexDir", ""), cwd + "idx\\je\\");
}

TEST_F(FengDicDlgTest, OkWritesEveryBoxInOrderThenTheCurrentIndexDirectory) {
  using Stored = std::map<std::string, std::string>;  // "FENGDIC" keys and values
  struct Case {
    const char* name;
    Stored stored;  // the profile before
    Boxes typed;
    std::vector<std::string> writes;
    Boxes reopened;  // what the next opening shows
  };
  // The expected profile writes in the order Save makes them: the eight FENGDIC keys in this fixed
  // order, then Current/IndexDir with the same index directory. This order differs from both the
  // box order and the order of the Boxes map.
  auto writes = [](std::string general, std::string hoi, std::string tech, std::string proper,
                   std::string ryaku, std::string biling, std::string directory,
                   std::string index_dir) {
    return std::vector<std::string>{
        "app WriteString [FENGDIC] FileNames=" + general,
        "app WriteString [FENGDIC] Hoi=" + hoi,
        "app WriteString [FENGDIC] Tech=" + tech,
        "app WriteString [FENGDIC] Proper=" + proper,
        "app WriteString [FENGDIC] Ryaku=" + ryaku,
        "app WriteString [FENGDIC] Biling=" + biling,
        "app WriteString [FENGDIC] Directory=" + directory,
        "app WriteString [FENGDIC] IndexDir=" + index_dir,
        "app WriteString [Current] IndexDir=" + index_dir,
    };
  };
  const Boxes every_box = {{id::kFileNamesEdit, "G*.*"},
                           {id::kHoiEdit, "H"},
                           {id::kTechEdit, "T"},
                           {id::kProperEdit, "P"},
                           {id::kRyakuEdit, "R"},
                           {id::kBilingEdit, "B"},
                           {id::kDirectoryEdit, "C:\\DIC\\"},
                           {id::kIndexDirEdit, "C:\\IDX\\"}};
  const Stored stored = {{"FileNames", "G*.*"},
                         {"Hoi", "H"},
                         {"Tech", "T"},
                         {"Proper", "P"},
                         {"Ryaku", "R"},
                         {"Biling", "B"},
                         {"Directory", "C:\\DIC\\"},
                         {"IndexDir", "C:\\IDX\\"}};
  // Same boxes as every_box, each with empty text.
  Boxes every_box_emptied;
  for (const auto& [box, text] : every_box) every_box_emptied[box] = "";
  // In "every box emptied" the empty strings are written as they are, yet the next opening shows
  // "FENG5*.*" and cwd again, while Hoi stays empty: on Load an empty file name or directory gives
  // way to its default.
  const std::vector<Case> cases = {
      {"first run, every box typed",
       {},
       every_box,
       writes("G*.*", "H", "T", "P", "R", "B", "C:\\DIC\\", "C:\\IDX\\"),
       every_box},
      // A directory typed by hand without its final backslash gets it.
      {"bilingual cleared",
       stored,
       {{id::kBilingEdit, ""}, {id::kIndexDirEdit, "C:\\IDX"}},
       writes("G*.*", "H", "T", "P", "R", "", "C:\\DIC\\", "C:\\IDX\\"),
       {{id::kBilingEdit, ""}, {id::kIndexDirEdit, "C:\\IDX\\"}, {id::kFileNamesEdit, "G*.*"}}},
      {"every box emptied",
       stored,
       every_box_emptied,
       writes("", "", "", "", "", "", "", ""),
       {{id::kFileNamesEdit, "FENG5*.*"},
        {id::kDirectoryEdit, cwd},
        {id::kIndexDirEdit, cwd},
        {id::kHoiEdit, ""}}},
  };
  // A fresh ProfileFixture for each case, so no case sees another's saved values.
  for (const Case& c : cases) {
    testing_support::ProfileFixture fresh;
    for (const auto& [key, value] : c.stored) fresh.app().WriteString("FENGDIC", key, value);
    // Clears only the write record: the dialog still loads the stored values, as the "bilingual
    // cleared" case shows by writing "H", "T", ... it never typed.
    fresh.profiles.Clear();
    ui::RecordingUserInterface ui;
    ui.AddDialogScript([&c](DialogDriver& user) {
      for (const auto& [box, text] : c.typed) user.Type(box, text);
      user.Click(ui::kOkButton);
    });
    CFengDicDlg dialog(fresh.app());
    EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk) << c.name;
    EXPECT_EQ(fresh.profiles.writes(), c.writes) << c.name;
    // m_biling holds the typed text when the case typed the bilingual box, otherwise the empty
    // string both later cases store or type.
    EXPECT_EQ(dialog.values().m_biling,
              c.typed.contains(id::kBilingEdit) ? c.typed.at(id::kBilingEdit) : "")
        << c.name;

    // A second script on the same interface checks what the next dialog, loading from the same
    // profile, shows in each listed box.
    ui.AddDialogScript([&c](DialogDriver& user) {
      for (const auto& [box, text] : c.reopened) {
        EXPECT_EQ(user.controls().Text(box), text) << c.name << " " << box;
      }
    });
    CFengDicDlg next(fresh.app());
    next.DoModal(ui);
  }
}

TEST_F(FengDicDlgTest, BrowseButtonsFillTheirOwnBox) {
  struct Case {
    int button;
    std::optional<std::string> chosen;  // nothing: the prompt is cancelled
    Boxes changed;                      // the boxes that change, with their new text
  };
  // kBrowseFileNames alone also sets the dictionary directory: "c:\\work\\Feng5a.txt" puts
  // "Feng5a.txt" in its box, keeping the name's case, and "C:\\WORK\\", upper-cased with a final
  // backslash, in the directory box. The code-page-932 case checks that a double-byte path splits
  // at its last backslash.
  const std::vector<Case> cases = {
      {id::kBrowseFileNames,
       "c:\\work\\Feng5a.txt",
       {{id::kFileNamesEdit, "Feng5a.txt"}, {id::kDirectoryEdit, "C:\\WORK\\"}}},
      {id::kBrowseFileNames,
       Sjis("C:\\表\\英辞郎.TXT"),
       {{id::kFileNamesEdit, Sjis("英辞郎.TXT")}, {id::kDirectoryEdit, Sjis("C:\\表\\")}}},
      {id::kBrowseFileNames, std::nullopt, {}},
      // A file of another folder: only the box changes, the build will look for the name in the
      // dictionary directory.
      {id::kBrowseTech, "C:\\OTHER\\FENTEC1.TXT", {{id::kTechEdit, "FENTEC1.TXT"}}},
      {id::kBrowseProper, "C:\\OTHER\\p.txt", {{id::kProperEdit, "p.txt"}}},
      {id::kBrowseRyaku, "C:\\OTHER\\r.txt", {{id::kRyakuEdit, "r.txt"}}},
      {id::kBrowseHoi, "C:\\OTHER\\h.txt", {{id::kHoiEdit, "h.txt"}}},
      {id::kBrowseBiling, "C:\\OTHER\\b.txt", {{id::kBilingEdit, "b.txt"}}},
      {id::kBrowseBiling, std::nullopt, {}},
  };
  // The eight entries parsed from the label|pattern list, then the every-file entry appended after
  // them.
  const std::vector<FilePrompt::Filter> filters = {
      {Sjis("英辞郎"), Sjis("英辞郎*.*")},
      {Sjis("専辞郎"), Sjis("専辞郎*.*")},
      {Sjis("名辞郎"), Sjis("名辞郎*.*")},
      {Sjis("略語郎"), Sjis("略辞郎*.*")},
      {Sjis("一般用語"), "FENG5*.*"},
      {Sjis("専門用語"), "FENTEC*.*"},
      {Sjis("固有名詞"), Sjis("FENG固名.*")},
      {Sjis("略語"), Sjis("FENG略語.*")},
      // None of the eight lists FENGKOYU.TXT or FENGRYAK.TXT: the last entry shows every file.
      {Sjis("すべてのファイル"), "*.*"},
  };
  // The box each button fills, which is the prompt's initial name.
  const std::map<int, int> box_of = {{id::kBrowseFileNames, id::kFileNamesEdit},
                                     {id::kBrowseTech, id::kTechEdit},
                                     {id::kBrowseProper, id::kProperEdit},
                                     {id::kBrowseRyaku, id::kRyakuEdit},
                                     {id::kBrowseHoi, id::kHoiEdit},
                                     {id::kBrowseBiling, id::kBilingEdit}};
  for (const Case& c : cases) {
    ui::RecordingUserInterface ui;
    // The answer the next file prompt returns; nullopt acts as a cancelled prompt.
    ui.AddFilePromptAnswer(c.chosen);
    Boxes before;
    Boxes after;
    ui.AddDialogScript([&](DialogDriver& user) {
      // dic in the directory box makes the browse change into it; "X*.TXT" in the button's own box
      // checks that the prompt's initial name comes from the box as typed.
      user.Type(id::kDirectoryEdit, dic);
      user.Type(box_of.at(c.button), "X*.TXT");
      // Taken after typing, so expected is before with only the case's changes applied.
      before = BoxesOf(user);
      user.Click(c.button);
      after = BoxesOf(user);
    });
    CFengDicDlg dialog(fixture.app());
    dialog.DoModal(ui);

    Boxes expected = before;
    for (const auto& [box, text] : c.changed) expected[box] = text;
    EXPECT_EQ(after, expected) << c.button;
    // One prompt for every case, including a cancelled one.
    ASSERT_EQ(ui.file_prompts().size(), 1u) << c.button;
    const FilePrompt& prompt = ui.file_prompts()[0];
    EXPECT_EQ(prompt.kind, FilePrompt::Kind::kOpen);
    EXPECT_EQ(prompt.title, Sjis("開く"));
    EXPECT_EQ(prompt.initial_name, "X*.TXT") << c.button;
    EXPECT_EQ(prompt.filters, filters);
    EXPECT_EQ(prompt.selected_filter, 0);
    // The prompt opened in the dictionary directory, which stays current.
    EXPECT_EQ(platform::CurrentDirectoryPrefix(), dic) << c.button;
    // Back to cwd, so the next case starts from the same current directory; asserted because every
    // later comparison depends on it.
    ASSERT_TRUE(platform::ChangeCurrentDirectory(cwd));
  }
}

TEST_F(FengDicDlgTest, BrowseWithAMissingOrEmptyDictionaryDirectoryKeepsTheCurrentOne) {
  // The empty directory skips the change of directory, and the missing one fails to become current
  // without any message; either way the prompt still opens and cwd stays current.
  for (const std::string directory : {"C:\\no\\such\\", ""}) {
    ui::RecordingUserInterface ui;
    ui.AddFilePromptAnswer("C:\\OTHER\\FENTEC1.TXT");
    ui.AddDialogScript([&](DialogDriver& user) {
      user.Type(id::kDirectoryEdit, directory);
      user.Click(id::kBrowseTech);
      EXPECT_EQ(user.controls().Text(id::kTechEdit), "FENTEC1.TXT");
      EXPECT_EQ(user.controls().Text(id::kDirectoryEdit), directory);
    });
    CFengDicDlg dialog(fixture.app());
    dialog.DoModal(ui);
    EXPECT_EQ(ui.file_prompts().size(), 1u) << directory;
    EXPECT_EQ(platform::CurrentDirectoryPrefix(), cwd) << directory;
  }
}

TEST_F(FengDicDlgTest, EachDirectoryButtonChoosesTheDirectoryOfItsOwnRow) {
  const std::string chosen = fixture.Folder("chosen");
  struct Case {
    int button;
    int own_box;    // the box beside the button
    int other_box;  // the other directory box
    bool confirm;
  };
  const std::vector<Case> cases = {
      {id::kChooseDirectory, id::kDirectoryEdit, id::kIndexDirEdit, true},
      {id::kChooseIndexDirectory, id::kIndexDirEdit, id::kDirectoryEdit, true},
      {id::kChooseDirectory, id::kDirectoryEdit, id::kIndexDirEdit, false},
      {id::kChooseIndexDirectory, id::kIndexDirEdit, id::kDirectoryEdit, false},
  };
  for (const Case& c : cases) {
    ui::RecordingUserInterface ui;
    // The main dialog's script; the click on c.button opens the directory chooser, which takes the
    // script queued next.
    ui.AddDialogScript([&](DialogDriver& user) {
      user.Type(c.own_box, dic);
      user.Type(c.other_box, "C:\\OTHER\\");
      user.Click(c.button);
      EXPECT_EQ(user.controls().Text(c.own_box), c.confirm ? chosen : dic) << c.button;
      EXPECT_EQ(user.controls().Text(c.other_box), "C:\\OTHER\\") << c.button;
      // OK ends the main dialog with kOk whether the chooser was confirmed or cancelled.
      user.Click(ui::kOkButton);
    });
    // The chooser starts at the value of the box beside the button; OK there puts the typed path
    // in that box, Cancel leaves dic.
    ui.AddDialogScript([&](DialogDriver& chooser) {
      EXPECT_EQ(chooser.controls().Text(chooser_id::kPathEdit), dic)
          << c.button;  // starts at the box's value
      chooser.Type(chooser_id::kPathEdit, chosen);
      chooser.Click(c.confirm ? ui::kOkButton : ui::kCancelButton);
    });
    CFengDicDlg dialog(fixture.app());
    EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk);
    // Dialogs in the order they opened: the selection dialog, then one chooser per case.
    EXPECT_EQ(ui.dialogs(),
              (std::vector<int>{dialog_id::kDictionarySelection, dialog_id::kDirectoryChooser}))
        << c.button;
  }
}

TEST_F(FengDicDlgTest, ItsControlsAreInItsTemplate) {
  // The template comes from a dialog that is built but never shown.
  const DialogTemplate& layout = FindDialogTemplate(CFengDicDlg(fixture.app()).template_id());
  for (int box : kAllBoxes) {
    ASSERT_NE(layout.Find(box), nullptr) << box;
    EXPECT_EQ(layout.Find(box)->kind, ControlKind::kEdit) << box;
  }
  for (int button :
       {id::kBrowseFileNames, id::kBrowseTech, id::kBrowseProper, id::kBrowseRyaku, id::kBrowseHoi,
        id::kBrowseBiling, id::kChooseIndexDirectory, id::kChooseDirectory}) {
    ASSERT_NE(layout.Find(button), nullptr) << button;
    EXPECT_EQ(layout.Find(button)->kind, ControlKind::kButton) << button;
  }
  // Each directory button sits on the row of its box, which is the box it sets.
  auto same_row = [&layout](int button, int box) {
    const ControlTemplate& b = *layout.Find(button);
    const ControlTemplate& e = *layout.Find(box);
    // Two vertical spans overlap when each starts before the other ends: a button at y 10, height
    // 14 and a box at y 12, height 12 share a row (10 < 24 and 12 < 24); a box at y 30 does not
    // (30 < 24 fails).
    return b.y < e.y + e.height && e.y < b.y + b.height;
  };
  EXPECT_TRUE(same_row(id::kChooseDirectory, id::kDirectoryEdit));
  EXPECT_FALSE(same_row(id::kChooseDirectory, id::kIndexDirEdit));
  EXPECT_TRUE(same_row(id::kChooseIndexDirectory, id::kIndexDirEdit));
  EXPECT_FALSE(same_row(id::kChooseIndexDirectory, id::kDirectoryEdit));
}

}  // namespace
}  // namespace shell

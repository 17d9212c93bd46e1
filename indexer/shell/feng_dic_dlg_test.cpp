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

using ui::DialogDriver;
using ui::DialogResult;
using ui::FilePrompt;
using testing_support::ScopedCurrentDirectory;
using testing_support::Sjis;
using Boxes = std::map<int, std::string>;

// The boxes by control id.
constexpr int kGeneral = 101;
constexpr int kDirectory = 102;
constexpr int kIndexDir = 105;
constexpr int kHoi = 124;
constexpr int kBiling = 125;
constexpr int kTech = 128;
constexpr int kProper = 130;
constexpr int kRyaku = 131;
constexpr int kAllBoxes[] = {kGeneral, kDirectory, kIndexDir, kHoi,
                             kBiling,  kTech,      kProper,   kRyaku};

class FengDicDlgTest : public ::testing::Test {
 protected:
  FengDicDlgTest()
      : cwd(fixture.Folder("cwd")), dic(fixture.Folder("dic")),
        in_cwd(fixture.temp.path() / "cwd") {}

  // Runs a dialog on the fixture's profile with `script` on `ui`; returns how it ended.
  DialogResult Run(ui::RecordingUserInterface& ui, ui::DialogScript script) {
    ui.AddDialogScript(std::move(script));
    CFengDicDlg dialog(fixture.app());
    return dialog.DoModal(ui);
  }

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

TEST_F(FengDicDlgTest, FirstRunShowsTheDefaultsAndCancelWritesNothing) {
  ui::RecordingUserInterface ui;
  EXPECT_EQ(Run(ui, [this](DialogDriver& user) {
              EXPECT_EQ(BoxesOf(user), (Boxes{{kGeneral, "FENG5*.*"}, {kDirectory, cwd},
                                              {kIndexDir, cwd}, {kHoi, ""}, {kBiling, ""},
                                              {kTech, ""}, {kProper, ""}, {kRyaku, ""}}));
              user.Click(ui::kCancelButton);
            }),
            DialogResult::kCancel);
  EXPECT_TRUE(fixture.profiles.writes().empty());
}

// The directories go to the build as it can use them: typed in host form, relative, or without
// the final backslash, they become "C:\...\"; another drive is refused with the reason, the
// dialog stays open and nothing is saved.
TEST_F(FengDicDlgTest, OkTurnsTypedDirectoriesIntoTheFormTheBuildUses) {
  const std::string host = fixture.temp.path().string();
  ui::RecordingUserInterface ui;
  CFengDicDlg dialog(fixture.app());
  ui.AddDialogScript([&](DialogDriver& user) {
    user.Type(kIndexDir, "D:\\idx");
    user.Click(ui::kOkButton);
    EXPECT_TRUE(user.is_open());
    EXPECT_EQ(user.controls().focus(), kIndexDir);
    EXPECT_TRUE(fixture.profiles.writes().empty());
    user.Type(kDirectory, host + "/dic");
    user.Type(kIndexDir, "idx/je");  // under the current directory
    user.Click(ui::kOkButton);
  });
  EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk);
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
  const Boxes every_box = {{kGeneral, "G*.*"}, {kHoi, "H"},     {kTech, "T"},
                           {kProper, "P"},     {kRyaku, "R"},   {kBiling, "B"},
                           {kDirectory, "C:\\DIC\\"}, {kIndexDir, "C:\\IDX\\"}};
  const Stored stored = {{"FileNames", "G*.*"}, {"Hoi", "H"},   {"Tech", "T"},
                         {"Proper", "P"},       {"Ryaku", "R"}, {"Biling", "B"},
                         {"Directory", "C:\\DIC\\"}, {"IndexDir", "C:\\IDX\\"}};
  Boxes every_box_emptied;
  for (const auto& [box, text] : every_box) every_box_emptied[box] = "";
  const std::vector<Case> cases = {
      {"first run, every box typed", {}, every_box,
       writes("G*.*", "H", "T", "P", "R", "B", "C:\\DIC\\", "C:\\IDX\\"), every_box},
      // A directory typed by hand without its final backslash gets it.
      {"bilingual cleared", stored, {{kBiling, ""}, {kIndexDir, "C:\\IDX"}},
       writes("G*.*", "H", "T", "P", "R", "", "C:\\DIC\\", "C:\\IDX\\"),
       {{kBiling, ""}, {kIndexDir, "C:\\IDX\\"}, {kGeneral, "G*.*"}}},
      {"every box emptied", stored, every_box_emptied, writes("", "", "", "", "", "", "", ""),
       {{kGeneral, "FENG5*.*"}, {kDirectory, cwd}, {kIndexDir, cwd}, {kHoi, ""}}},
  };
  for (const Case& c : cases) {
    testing_support::ProfileFixture fresh;
    for (const auto& [key, value] : c.stored) fresh.app().WriteString("FENGDIC", key, value);
    fresh.profiles.Clear();
    ui::RecordingUserInterface ui;
    ui.AddDialogScript([&c](DialogDriver& user) {
      for (const auto& [box, text] : c.typed) user.Type(box, text);
      user.Click(ui::kOkButton);
    });
    CFengDicDlg dialog(fresh.app());
    EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk) << c.name;
    EXPECT_EQ(fresh.profiles.writes(), c.writes) << c.name;
    EXPECT_EQ(dialog.values().m_biling, c.typed.contains(kBiling) ? c.typed.at(kBiling) : "")
        << c.name;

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
  const std::vector<Case> cases = {
      {103, "c:\\work\\Feng5a.txt", {{kGeneral, "Feng5a.txt"}, {kDirectory, "C:\\WORK\\"}}},
      {103, Sjis("C:\\表\\英辞郎.TXT"), {{kGeneral, Sjis("英辞郎.TXT")}, {kDirectory, Sjis("C:\\表\\")}}},
      {103, std::nullopt, {}},
      // A file of another folder: only the box changes, the build will look for the name in the
      // dictionary directory.
      {129, "C:\\OTHER\\FENTEC1.TXT", {{kTech, "FENTEC1.TXT"}}},
      {132, "C:\\OTHER\\p.txt", {{kProper, "p.txt"}}},
      {133, "C:\\OTHER\\r.txt", {{kRyaku, "r.txt"}}},
      {134, "C:\\OTHER\\h.txt", {{kHoi, "h.txt"}}},
      {135, "C:\\OTHER\\b.txt", {{kBiling, "b.txt"}}},
      {135, std::nullopt, {}},
  };
  const std::vector<FilePrompt::Filter> filters = {
      {Sjis("英辞郎"), Sjis("英辞郎*.*")},  {Sjis("専辞郎"), Sjis("専辞郎*.*")},
      {Sjis("名辞郎"), Sjis("名辞郎*.*")},  {Sjis("略語郎"), Sjis("略辞郎*.*")},
      {Sjis("一般用語"), "FENG5*.*"},       {Sjis("専門用語"), "FENTEC*.*"},
      {Sjis("固有名詞"), Sjis("FENG固名.*")}, {Sjis("略語"), Sjis("FENG略語.*")},
      // None of the eight lists FENGKOYU.TXT or FENGRYAK.TXT: the last entry shows every file.
      {Sjis("すべてのファイル"), "*.*"},
  };
  // The box each button fills, which is the prompt's initial name.
  const std::map<int, int> box_of = {{103, kGeneral}, {129, kTech},  {132, kProper},
                                     {133, kRyaku},   {134, kHoi},   {135, kBiling}};
  for (const Case& c : cases) {
    ui::RecordingUserInterface ui;
    ui.AddFilePromptAnswer(c.chosen);
    Boxes before;
    Boxes after;
    ui.AddDialogScript([&](DialogDriver& user) {
      user.Type(kDirectory, dic);
      user.Type(box_of.at(c.button), "X*.TXT");
      before = BoxesOf(user);
      user.Click(c.button);
      after = BoxesOf(user);
    });
    CFengDicDlg dialog(fixture.app());
    dialog.DoModal(ui);

    Boxes expected = before;
    for (const auto& [box, text] : c.changed) expected[box] = text;
    EXPECT_EQ(after, expected) << c.button;
    ASSERT_EQ(ui.file_prompts().size(), 1u) << c.button;
    const FilePrompt& prompt = ui.file_prompts()[0];
    EXPECT_EQ(prompt.kind, FilePrompt::Kind::kOpen);
    EXPECT_EQ(prompt.title, Sjis("開く"));
    EXPECT_EQ(prompt.initial_name, "X*.TXT") << c.button;
    EXPECT_EQ(prompt.filters, filters);
    EXPECT_EQ(prompt.selected_filter, 0);
    // The prompt opened in the dictionary directory, which stays current.
    EXPECT_EQ(platform::CurrentDirectoryPrefix(), dic) << c.button;
    ASSERT_TRUE(platform::ChangeCurrentDirectory(cwd));
  }
}

TEST_F(FengDicDlgTest, BrowseWithAMissingOrEmptyDictionaryDirectoryKeepsTheCurrentOne) {
  for (const std::string directory : {"C:\\no\\such\\", ""}) {
    ui::RecordingUserInterface ui;
    ui.AddFilePromptAnswer("C:\\OTHER\\FENTEC1.TXT");
    ui.AddDialogScript([&](DialogDriver& user) {
      user.Type(kDirectory, directory);
      user.Click(129);
      EXPECT_EQ(user.controls().Text(kTech), "FENTEC1.TXT");
      EXPECT_EQ(user.controls().Text(kDirectory), directory);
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
      {127, kDirectory, kIndexDir, true},
      {126, kIndexDir, kDirectory, true},
      {127, kDirectory, kIndexDir, false},
      {126, kIndexDir, kDirectory, false},
  };
  for (const Case& c : cases) {
    ui::RecordingUserInterface ui;
    ui.AddDialogScript([&](DialogDriver& user) {
      user.Type(c.own_box, dic);
      user.Type(c.other_box, "C:\\OTHER\\");
      user.Click(c.button);
      EXPECT_EQ(user.controls().Text(c.own_box), c.confirm ? chosen : dic) << c.button;
      EXPECT_EQ(user.controls().Text(c.other_box), "C:\\OTHER\\") << c.button;
      user.Click(ui::kOkButton);
    });
    ui.AddDialogScript([&](DialogDriver& chooser) {
      EXPECT_EQ(chooser.controls().Text(141), dic) << c.button;  // starts at the box's value
      chooser.Type(141, chosen);
      chooser.Click(c.confirm ? ui::kOkButton : ui::kCancelButton);
    });
    CFengDicDlg dialog(fixture.app());
    EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk);
    EXPECT_EQ(ui.dialogs(), (std::vector<int>{101, 108})) << c.button;
  }
}

TEST_F(FengDicDlgTest, ItsControlsAreInItsTemplate) {
  const DialogTemplate& layout = FindDialogTemplate(CFengDicDlg(fixture.app()).template_id());
  for (int box : kAllBoxes) {
    ASSERT_NE(layout.Find(box), nullptr) << box;
    EXPECT_EQ(layout.Find(box)->kind, ControlKind::kEdit) << box;
  }
  for (int button : {103, 129, 132, 133, 134, 135, 126, 127}) {
    ASSERT_NE(layout.Find(button), nullptr) << button;
    EXPECT_EQ(layout.Find(button)->kind, ControlKind::kButton) << button;
  }
  // Each directory button sits on the row of its box, which is the box it sets.
  auto same_row = [&layout](int button, int box) {
    const ControlTemplate& b = *layout.Find(button);
    const ControlTemplate& e = *layout.Find(box);
    return b.y < e.y + e.height && e.y < b.y + b.height;
  };
  EXPECT_TRUE(same_row(127, kDirectory));
  EXPECT_FALSE(same_row(127, kIndexDir));
  EXPECT_TRUE(same_row(126, kIndexDir));
  EXPECT_FALSE(same_row(126, kDirectory));
}

}  // namespace
}  // namespace shell

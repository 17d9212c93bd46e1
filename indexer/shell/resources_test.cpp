// The resources as the user interfaces read them: dialog templates, the menu bar and the
// accelerators.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "shell/dialog_templates.h"
#include "shell/menu_resource.h"
#include "testing/sjis.h"
#include "ui/dialog.h"

namespace shell {
namespace {

using testing_support::Sjis;

// Checks every template once for bounds and for unique ids. kStaticControl is exempt from the id
// check, so several static controls may share that id.
TEST(DialogTemplatesTest, EveryControlLiesInsideItsDialogAndIdsAreUnique) {
  std::set<int> template_ids;
  for (const DialogTemplate& dialog : DialogTemplates()) {
    EXPECT_TRUE(template_ids.insert(dialog.id).second) << dialog.id;
    std::set<int> control_ids;
    for (const ControlTemplate& control : dialog.controls) {
      EXPECT_GE(control.x, 0) << dialog.id << "/" << control.id;
      EXPECT_GE(control.y, 0) << dialog.id << "/" << control.id;
      // A control's right and bottom edges may touch the dialog's edge but not pass it.
      EXPECT_LE(control.x + control.width, dialog.width) << dialog.id << "/" << control.id;
      EXPECT_LE(control.y + control.height, dialog.height) << dialog.id << "/" << control.id;
      if (control.id != kStaticControl) {
        EXPECT_TRUE(control_ids.insert(control.id).second) << dialog.id << "/" << control.id;
      }
    }
  }
  // The set of templates is fixed, so adding or removing one must update this list.
  EXPECT_EQ(template_ids, (std::set<int>{dialog_id::kAbout, dialog_id::kDictionarySelection,
                                         dialog_id::kStartupWarning, dialog_id::kTestSearch,
                                         dialog_id::kProgress, dialog_id::kFileSelection,
                                         dialog_id::kDirectoryChooser, dialog_id::kSearch}));
  for (const DialogTemplate& dialog : DialogTemplates()) {
    // Only the directory chooser places itself in the middle of the screen.
    EXPECT_EQ(dialog.centred_on_screen, dialog.id == dialog_id::kDirectoryChooser) << dialog.id;
  }
  // An id with no template makes FindDialogTemplate throw rather than return null.
  EXPECT_THROW(FindDialogTemplate(105), std::out_of_range);
}

TEST(DialogTemplatesTest, TemplatesKeepTheirCaptionsSizesAndKeyControls) {
  struct Case {
    int id;
    std::string caption;
    int width, height;
    int control;
    ControlKind kind;
    std::string text;
    int x, y, control_width, control_height;
  };
  // Captions and texts are written in UTF-8 and converted with Sjis before comparing. The four
  // numbers are the template's own coordinates.
  const std::vector<Case> cases = {
      {dialog_id::kDictionarySelection, "インデックス作成", 295, 208,
       control::dictionary_selection::kChooseDirectory, ControlKind::kButton, "参照", 185, 160, 30,
       14},
      {dialog_id::kDictionarySelection, "インデックス作成", 295, 208, ui::kOkButton,
       ControlKind::kDefaultButton, "OK", 180, 10, 37, 14},
      {dialog_id::kStartupWarning, "試験中", 183, 98, ui::kCancelButton, ControlKind::kButton,
       "ｷｬﾝｾﾙ", 98, 72, 45, 14},
      {dialog_id::kTestSearch, "動作試験用", 183, 118, ui::kOkButton, ControlKind::kDefaultButton,
       "検索", 128, 8, 45, 14},
      {dialog_id::kTestSearch, "動作試験用", 183, 118, control::test_search::kTagFormCheck,
       ControlKind::kCheckBox, "タグ形式で出力", 10, 36, 110, 10},
      {dialog_id::kProgress, "処理中", 230, 124, ui::progress_window::kSourceFile,
       ControlKind::kLabel, "Static", 10, 18, 210, 8},
      {dialog_id::kProgress, "処理中", 230, 124, ui::progress_window::kStopButton,
       ControlKind::kButton, "中止", 175, 102, 45, 14},
      {dialog_id::kProgress, "処理中", 230, 124, ui::progress_window::kAmountBar,
       ControlKind::kProgressBar, "", 10, 86, 210, 10},
      {dialog_id::kDirectoryChooser, "ﾃﾞｨﾚｸﾄﾘ名取得", 229, 133,
       control::directory_chooser::kDriveList, ControlKind::kListBox, "", 5, 40, 48, 90},
      {dialog_id::kDirectoryChooser, "ﾃﾞｨﾚｸﾄﾘ名取得", 229, 133,
       control::directory_chooser::kPathEdit, ControlKind::kEdit, "", 10, 15, 160, 13},
  };
  for (const Case& c : cases) {
    const DialogTemplate& dialog = FindDialogTemplate(c.id);
    EXPECT_EQ(dialog.caption, Sjis(c.caption)) << c.id;
    EXPECT_EQ(dialog.width, c.width) << c.id;
    EXPECT_EQ(dialog.height, c.height) << c.id;
    const ControlTemplate* control = dialog.Find(c.control);
    // ASSERT ends this case before a missing control would be dereferenced.
    ASSERT_NE(control, nullptr) << c.id << "/" << c.control;
    EXPECT_EQ(control->kind, c.kind) << c.id << "/" << c.control;
    EXPECT_EQ(control->text, Sjis(c.text)) << c.id << "/" << c.control;
    // Packing both sides into PixelRect lets one comparison cover position and size together.
    EXPECT_EQ((PixelRect{control->x, control->y, control->width, control->height}),
              (PixelRect{c.x, c.y, c.control_width, c.control_height}))
        << c.id << "/" << c.control;
  }
}

TEST(DialogTemplatesTest, EveryModalTemplateHasOneDefaultButton) {
  for (const DialogTemplate& dialog : DialogTemplates()) {
    int defaults = 0;
    for (const ControlTemplate& control : dialog.controls) {
      if (control.kind == ControlKind::kDefaultButton) ++defaults;
    }
    // The progress window is the one dialog without a default button: Enter does not stop a
    // build.
    EXPECT_EQ(defaults, dialog.id == dialog_id::kProgress ? 0 : 1) << dialog.id;
    // In every other dialog, the default button is the OK button, so Enter means OK.
    if (dialog.id != dialog_id::kProgress) {
      EXPECT_EQ(dialog.Find(ui::kOkButton)->kind, ControlKind::kDefaultButton) << dialog.id;
    }
  }
}

TEST(DialogTemplatesTest, AboutBoxKeepsItsTextsAndShowsTheProjectsVersion) {
  const DialogTemplate& about = FindDialogTemplate(dialog_id::kAbout);
  EXPECT_EQ(about.caption, Sjis("INDEXER のバージョン情報"));
  std::vector<std::string> texts;
  for (const ControlTemplate& control : about.controls) texts.push_back(control.text);
  // One text per control, in template order; an empty string is a control with no text. The
  // version line is built from INDEXER_PROJECT_VERSION, so it follows the build.
  const std::vector<std::string> want = {
      "",
      "QVX INDEXER",
      Sjis("β1版 ver.0.16"),
      std::string("version ") + INDEXER_PROJECT_VERSION + " (2026)",
      "The indexer project",
      "",
      "",
      "",
      Sjis("このプログラムはテスト版です。本来は拙作検索ソフトとともに使うべきソフトです。"
           "しかし、お試し用にごく簡単な検索機能を搭載しています。"),
      "OK",
  };
  EXPECT_EQ(texts, want);
}

TEST(DialogUnitsTest, ConvertsWithTheFontsBaseUnitsRoundingHalvesAway) {
  // A font 7 pixels wide on average and 16 high: 4 units are 7 pixels, 8 units 16 pixels.
  const DialogUnits units(7, 16);
  // x and width scale by 7/4, y and height by 16/8: 180*7/4 = 315, 37*7/4 = 64.75, which rounds to
  // 65, 10*2 = 20 and 14*2 = 28.
  EXPECT_EQ(units.ToPixels(180, 10, 37, 14), (PixelRect{315, 20, 65, 28}));
  EXPECT_EQ(units.ToPixelsX(2), 4);  // 3.5 rounds up
  // Halves round away from zero: -3.5 gives -4, not -3.
  EXPECT_EQ(units.ToPixelsX(-2), -4);
  EXPECT_EQ(units.ToPixelsY(3), 6);
  // 52 letters 364 pixels wide: 7 on average; 351 pixels: 6.75, which rounds to 7.
  EXPECT_EQ(DialogUnits::AverageCharWidth(364), 7);
  EXPECT_EQ(DialogUnits::AverageCharWidth(351), 7);
  // The width is divided by the 52 letters, rounding halves up: 338/52 = 6.5 gives 7, while 337/52
  // ≈ 6.48 gives 6.
  EXPECT_EQ(DialogUnits::AverageCharWidth(338), 7);  // 6.5 rounds up
  EXPECT_EQ(DialogUnits::AverageCharWidth(337), 6);
}

TEST(MenuResourceTest, BarHoldsTheDropDownsAndCommandsInOrder) {
  std::vector<std::string> bar;
  // MenuDisplayText turns stored access keys into "&" mnemonics. A title without one passes
  // through unchanged.
  for (const MenuEntry& entry : MainMenu()) bar.push_back(MenuDisplayText(entry.text));
  EXPECT_EQ(bar, (std::vector<std::string>{Sjis("ﾌｧｲﾙ(&F)"), Sjis("編集(&E)"), Sjis("INDEX作成"),
                                           Sjis("INDEX統合"), Sjis("単語ﾘｽﾄ"), Sjis("試験中"),
                                           Sjis("動作試験"), Sjis("検索"), Sjis("ﾍﾙﾌﾟ(&H)")}));
  // Entries 3, 6 and 7 are commands placed on the bar itself, not drop-downs.
  EXPECT_EQ(MainMenu()[3].kind, MenuEntry::Kind::kBarCommand);
  EXPECT_EQ(MainMenu()[3].command, command::kMerge);
  EXPECT_EQ(MainMenu()[6].command, command::kTestSearch);
  EXPECT_EQ(MainMenu()[7].kind, MenuEntry::Kind::kBarCommand);
  EXPECT_EQ(MainMenu()[7].command, command::kSearch);
  // The stored access key: 0x1E letter 0x1F half-width kana inside the parentheses.
  EXPECT_EQ(MainMenu()[0].text, Sjis("ﾌｧｲﾙ(\x1E"
                                     "F\x1F"
                                     "ﾌ)"));

  const MenuEntry& file = MainMenu()[0];
  // Eight items, including the two separators.
  ASSERT_EQ(file.items.size(), 8u);
  EXPECT_EQ(MenuDisplayText(file.items[1].text), Sjis("開く(&O)...\tCtrl+O"));
  // The label part keeps the raw 0x1E and 0x1F bytes; only MenuDisplayText converts them.
  EXPECT_EQ(MenuLabelPart(file.items[1].text), Sjis("開く(\x1E"
                                                    "O\x1F"
                                                    "ﾋ)..."));
  EXPECT_EQ(MenuShortcutPart(file.items[1].text), "Ctrl+O");
  // Save As has no shortcut, so the part after the tab is empty.
  EXPECT_EQ(MenuShortcutPart(file.items[3].text), "");
  EXPECT_EQ(file.items[4].kind, MenuEntry::Kind::kSeparator);
  EXPECT_EQ(file.items[5].command, command::kRecentFile);
  EXPECT_EQ(file.items[7].command, command::kAppExit);
  EXPECT_EQ(MainMenu()[2].items[0].text, Sjis("英和/ﾊﾞｲﾘﾝｶﾞﾙ"));
}

TEST(MenuResourceTest, DisplayTextDoublesLiteralAmpersandsAndKeepsDoubleByteCharacters) {
  // A single-byte '&' is doubled so the menu shows it as text, not as a mnemonic.
  EXPECT_EQ(MenuDisplayText("R&D"), "R&&D");
  // A double-byte character whose second byte is '&' is left whole: 0x81 0x26
  // is not valid CP932, but the walk must not split it either way.
  EXPECT_EQ(MenuDisplayText("\x81\x26"
                            "a"),
            "\x81\x26"
            "a");
}

TEST(MenuResourceTest, AcceleratorsMapKeysToCommands) {
  int undo = 0;
  std::vector<const Accelerator*> search;
  for (const Accelerator& accelerator : Accelerators()) {
    if (accelerator.command == command::kEditUndo) ++undo;
    if (accelerator.command == command::kSearch) search.push_back(&accelerator);
  }
  // Fourteen entries: the four edit commands have two keys each, and F6 alone and with Shift
  // switch panes.
  EXPECT_EQ(Accelerators().size(), 14u);
  EXPECT_EQ(undo, 2);            // Ctrl+Z and Alt+Backspace
  ASSERT_EQ(search.size(), 1u);  // Ctrl+F
  EXPECT_EQ(search[0]->key, Accelerator::Key::kLetter);
  EXPECT_EQ(search[0]->letter, 'F');
  EXPECT_EQ(search[0]->modifiers, Accelerator::kCtrl);
  // Front and back pin the table's order: Ctrl+N first, Shift+F6 last.
  EXPECT_EQ(Accelerators().front().command, command::kFileNew);
  EXPECT_EQ(Accelerators().back().command, command::kPreviousPane);
}

}  // namespace
}  // namespace shell

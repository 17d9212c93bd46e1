/*
 * Builds the program's eight dialog templates as data, with every position and size in dialog
 * units. Each builder fills a DialogTemplate header and a control list in tab order. The texts are
 * written in UTF-8 and turned into code page 932 by T. DialogTemplates builds all eight once, into
 * a static vector, and FindDialogTemplate searches that vector by id and throws for an id it
 * lacks.
 */
#include "shell/dialog_templates.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "query/entry_type_filter.h"
#include "shell/program_version.h"
#include "ui/dialog.h"
#include "ui/progress_window.h"
#include "ui/ui_text.h"

namespace shell {
namespace {

using Kind = ControlKind;
// kOk and kCancel are the ids that every dialog's OK and Cancel buttons share; kStatic is the id
// of controls that no logic addresses.
constexpr int kOk = ui::kOkButton;
constexpr int kCancel = ui::kCancelButton;
constexpr int kStatic = kStaticControl;
namespace feng = control::dictionary_selection;
namespace test = control::test_search;
namespace files = control::file_selection;
namespace chooser = control::directory_chooser;

// A text written here in UTF-8, as the program's code page 932.
std::string T(std::string_view utf8) { return ui::Cp932Text(utf8); }

// The only template with a set position (34, 22); every other template is given 0, 0.
DialogTemplate About() {
  DialogTemplate dialog = {
      dialog_id::kAbout, T("INDEXER のバージョン情報"), "System", 10, 34, 22, 217, 123, {}};
  // The version line takes ProgramVersion() when this template is built, which happens once, on
  // the first call to DialogTemplates.
  dialog.controls = {
      {kStatic, Kind::kIcon, "", 10, 10, 20, 20},
      {kStatic, Kind::kCenteredLabel, "QVX INDEXER", 40, 8, 137, 8},
      {kStatic, Kind::kCenteredLabel, T("β1版 ver.0.16"), 40, 18, 137, 8},
      // The years with the program's version, the author, two e-mail addresses and
      // the web address.
      {kStatic, Kind::kLabel, "version " + std::string(ProgramVersion()) + " (2026)", 40, 30, 137,
       8},
      {kStatic, Kind::kLabel, "The indexer project", 40, 40, 137, 8},
      {kStatic, Kind::kLabel, "", 40, 50, 137, 8},
      {kStatic, Kind::kLabel, "", 40, 58, 137, 8},
      {kStatic, Kind::kCenteredLabel, "", 40, 66, 137, 8},
      {kStatic, Kind::kLabel,
       T("このプログラムはテスト版です。本来は拙作検索ソフトとともに使うべきソフトです。"
         "しかし、お試し用にごく簡単な検索機能を搭載しています。"),
       10, 76, 197, 24},
      {kOk, Kind::kDefaultButton, "OK", 88, 103, 40, 14},
  };
  return dialog;
}

// Six rows of label, edit box and browse button, with the labels 25 units apart (y 5, 30, 55 ...
// 130), then the two directory rows and a group box of notes on the right.
DialogTemplate DictionarySelection() {
  DialogTemplate dialog = {
      dialog_id::kDictionarySelection, T("インデックス作成"), "system", 10, 0, 0, 295, 208, {}};
  // OK and Cancel come first in the list, so they are first in tab order although they sit to the
  // right of the edit boxes.
  dialog.controls = {
      {kOk, Kind::kDefaultButton, "OK", 180, 10, 37, 14},
      {kCancel, Kind::kButton, T("ｷｬﾝｾﾙ"), 180, 25, 37, 14},
      {kStatic, Kind::kLabel, T("ﾌｧｲﾙ名(一般)"), 10, 5, 80, 8},
      {feng::kFileNamesEdit, Kind::kEdit, "", 10, 15, 115, 13},
      {feng::kBrowseFileNames, Kind::kButton, T("参照"), 130, 15, 35, 14},
      {kStatic, Kind::kLabel, T("ﾌｧｲﾙ名(専門)"), 10, 30, 70, 8},
      {feng::kTechEdit, Kind::kEdit, "", 10, 40, 115, 13},
      {feng::kBrowseTech, Kind::kButton, T("参照"), 130, 40, 35, 14},
      {kStatic, Kind::kLabel, T("固有名詞"), 10, 55, 60, 8},
      {feng::kProperEdit, Kind::kEdit, "", 10, 65, 115, 13},
      {feng::kBrowseProper, Kind::kButton, T("参照"), 130, 65, 35, 14},
      {kStatic, Kind::kLabel, T("略語"), 10, 80, 70, 8},
      {feng::kRyakuEdit, Kind::kEdit, "", 10, 90, 115, 13},
      {feng::kBrowseRyaku, Kind::kButton, T("参照"), 130, 90, 35, 14},
      {kStatic, Kind::kLabel, T("ﾌｧｲﾙ名(補遺)"), 10, 105, 75, 8},
      {feng::kHoiEdit, Kind::kEdit, "", 10, 115, 115, 13},
      {feng::kBrowseHoi, Kind::kButton, T("参照"), 130, 115, 35, 14},
      {kStatic, Kind::kLabel, T("ﾌｧｲﾙ名(ﾊﾞｲﾘﾝｶﾞﾙｺｰﾊﾟｽ)"), 10, 130, 90, 8},
      {feng::kBilingEdit, Kind::kEdit, "", 10, 140, 115, 13},
      {feng::kBrowseBiling, Kind::kButton, T("参照"), 130, 140, 35, 14},
      {kStatic, Kind::kLabel, T("辞書の存在するﾃﾞｨﾚｸﾄﾘ"), 10, 155, 125, 8},
      {feng::kDirectoryEdit, Kind::kEdit, "", 10, 165, 170, 13},
      {feng::kChooseDirectory, Kind::kButton, T("参照"), 185, 160, 30, 14},
      {kStatic, Kind::kLabel, T("ｲﾝﾃﾞｯｸｽﾌｧｲﾙ作成ﾃﾞｨﾚｸﾄﾘ"), 10, 180, 95, 8},
      {feng::kIndexDirEdit, Kind::kEdit, "", 10, 190, 170, 13},
      {feng::kChooseIndexDirectory, Kind::kButton, T("参照"), 185, 190, 30, 14},
      {kStatic, Kind::kGroupBox, T("注意事項"), 225, 5, 65, 155},
      {kStatic, Kind::kLabel,
       T("FENG辞書(本体・補遺)・ﾊﾞｲﾘﾝｶﾞﾙｺｰﾊﾟｽは同じﾃﾞｨﾚｸﾄﾘに無いといけません。"
         "必要ないものは空欄のままにしておいてください。"),
       230, 15, 55, 85},
      {kStatic, Kind::kLabel, T("ｲﾝﾃﾞｯｸｽﾌｧｲﾙ名は固定です。指定は出来ません。正式版では・・・"), 230,
       105, 55, 50},
  };
  return dialog;
}

// The two buttons are centred: there are 40 units to the left of OK and 183 - (98 + 45) = 40 to
// the right of Cancel.
DialogTemplate StartupWarning() {
  DialogTemplate dialog = {
      dialog_id::kStartupWarning, T("試験中"), "system", 10, 0, 0, 183, 98, {}};
  dialog.controls = {
      {kStatic, Kind::kLabel,
       T("このプログラムは現在試作中です。したがってエラー対策などに不十分な点がかなり"
         "あります。あなたのパソコンが昇天しないでも文句いわないでね。"),
       10, 10, 163, 50},
      {kOk, Kind::kDefaultButton, "OK", 40, 72, 45, 14},
      {kCancel, Kind::kButton, T("ｷｬﾝｾﾙ"), 98, 72, 45, 14},
  };
  return dialog;
}

// The default button reads 検索 but has the OK id, so Enter presses it as OK.
DialogTemplate TestSearch() {
  DialogTemplate dialog = {
      dialog_id::kTestSearch, T("動作試験用"), "system", 10, 0, 0, 183, 118, {}};
  dialog.controls = {
      {kStatic, Kind::kLabel, T("キーワード"), 10, 8, 60, 8},
      {test::kKeywordEdit, Kind::kEdit, "", 10, 18, 110, 13},
      {kOk, Kind::kDefaultButton, T("検索"), 128, 8, 45, 14},
      {kCancel, Kind::kButton, T("ｷｬﾝｾﾙ"), 128, 25, 45, 14},
      {test::kTagFormCheck, Kind::kCheckBox, T("タグ形式で出力"), 10, 36, 110, 10},
      {kStatic, Kind::kLabel, T("動作試験用なのであてにしないように"), 10, 52, 163, 8},
      {kStatic, Kind::kLabel,
       T("単語検索あり・大文字小文字の同一視という設定になっています。変更はできません。"
         "検索の設定は今後の版で選べるようになる予定です。"),
       10, 64, 163, 44},
  };
  return dialog;
}

// The system's texts and places, and below them what a long build needs: how far it has come
// (a bar, and the amount with the rate and the time left) and a button that stops it.
DialogTemplate Progress() {
  namespace progress = ui::progress_window;
  // The caption, labels, initial texts and control ids come from ui::progress_window, so the
  // template and that model share one source.
  DialogTemplate dialog = {
      progress::kTemplateId, progress::Caption(), "system", 10, 0, 0, 230, 124, {}};
  // The stage label is 24 units tall, three times the 8 of the other labels; the amount text
  // beside the stop button is 16.
  dialog.controls = {
      {kStatic, Kind::kLabel, progress::SourceFileLabel(), 10, 8, 210, 8},
      {progress::kSourceFile, Kind::kLabel, progress::InitialText(progress::kSourceFile), 10, 18,
       210, 8},
      {kStatic, Kind::kLabel, progress::IndexFileLabel(), 10, 32, 210, 8},
      {progress::kIndexFile, Kind::kLabel, progress::InitialText(progress::kIndexFile), 10, 42, 210,
       8},
      {progress::kStage, Kind::kLabel, progress::InitialText(progress::kStage), 10, 58, 210, 24},
      {progress::kAmountBar, Kind::kProgressBar, "", 10, 86, 210, 10},
      {progress::kAmountText, Kind::kLabel, "", 10, 102, 150, 16},
      {progress::kStopButton, Kind::kButton, progress::StopText(), 175, 102, 45, 14},
  };
  return dialog;
}

// The mode label starts with no text, and its id lets the dialog's logic fill it; OK and Cancel
// come last in tab order.
DialogTemplate FileSelection() {
  DialogTemplate dialog = {
      dialog_id::kFileSelection, T("ファイル指定"), "system", 10, 0, 0, 230, 108, {}};
  dialog.controls = {
      {files::kModeLabel, Kind::kLabel, "", 10, 6, 120, 8},
      {kStatic, Kind::kLabel, T("ﾌｧｲﾙ名"), 10, 20, 80, 8},
      {files::kFileNameEdit, Kind::kEdit, "", 10, 30, 115, 13},
      {kStatic, Kind::kLabel, T("ﾃﾞｨﾚｸﾄﾘ名"), 10, 48, 80, 8},
      {files::kDirNameEdit, Kind::kEdit, "", 10, 58, 170, 13},
      {files::kChooseDirectory, Kind::kButton, T("参照"), 185, 58, 35, 14},
      {kStatic, Kind::kLabel, T("ｲﾝﾃﾞｯｸｽ作成ﾃﾞｨﾚｸﾄﾘ"), 10, 76, 100, 8},
      {files::kIndexDirEdit, Kind::kEdit, "", 10, 86, 170, 13},
      {files::kChooseIndexDirectory, Kind::kButton, T("参照"), 185, 86, 35, 14},
      {kOk, Kind::kDefaultButton, "OK", 175, 6, 45, 14},
      {kCancel, Kind::kButton, T("ｷｬﾝｾﾙ"), 175, 22, 45, 14},
  };
  return dialog;
}

// Three list boxes side by side, for drives, directories and files; the file list starts 10 units
// lower, under its label at y 40, and all three end at y 130.
DialogTemplate DirectoryChooser() {
  DialogTemplate dialog = {
      dialog_id::kDirectoryChooser, T("ﾃﾞｨﾚｸﾄﾘ名取得"), "system", 10, 0, 0, 229, 133, {}};
  dialog.controls = {
      {kOk, Kind::kDefaultButton, "OK", 175, 5, 50, 14},
      {kCancel, Kind::kButton, T("ｷｬﾝｾﾙ"), 175, 20, 50, 14},
      {kStatic, Kind::kLabel, T("選択されたﾃﾞｨﾚｸﾄﾘ"), 5, 5, 75, 8},
      {chooser::kPathEdit, Kind::kEdit, "", 10, 15, 160, 13},
      {kStatic, Kind::kLabel, T("ﾄﾞﾗｲﾌﾞ"), 5, 30, 30, 8},
      {chooser::kDriveList, Kind::kListBox, "", 5, 40, 48, 90},
      {kStatic, Kind::kLabel, T("ﾃﾞｨﾚｸﾄﾘ"), 60, 30, 30, 8},
      {chooser::kDirList, Kind::kListBox, "", 60, 40, 90, 90},
      {kStatic, Kind::kLabel, T("ﾌｧｲﾙ名一覧(参照)"), 160, 40, 65, 8},
      {chooser::kFileList, Kind::kListBox, "", 160, 50, 68, 80},
  };
  // Set after the initialiser, which leaves the flag at its default of false; with it set, the
  // window opens in the middle of the screen (CentredOnScreen).
  dialog.centred_on_screen = true;
  return dialog;
}

// The search: the test search's keyword field, OK and tag-form box, with the kinds of entry.
DialogTemplate Search() {
  // The fixed controls are written in the initialiser; the check boxes, the tag-form box and the
  // note are appended after the group box, so they follow it in tab order.
  DialogTemplate search = {
      dialog_id::kSearch,
      T("検索"),
      "system",
      10,
      0,
      0,
      233,
      150,
      {
          {kStatic, Kind::kLabel, T("キーワード (* と ? を使えます)"), 10, 8, 160, 8},
          {control::search::kKeywordEdit, Kind::kEdit, "", 10, 18, 160, 13},
          {kOk, Kind::kDefaultButton, T("検索"), 178, 8, 45, 14},
          {kCancel, Kind::kButton, T("ｷｬﾝｾﾙ"), 178, 25, 45, 14},
          {kStatic, Kind::kGroupBox, T("項目の種類"), 10, 36, 160, 60},
      }};
  // Each check box takes its id from kEntryTypeChecks[i], so there can be at most four names, and
  // sits at y = 48 + 11 * i; with four names the last one ends at 91, inside the group box, which
  // ends at 36 + 60 = 96.
  for (std::size_t i = 0; i < query::kEntryTypeNames.size(); ++i) {
    search.controls.push_back({control::search::kEntryTypeChecks[i], Kind::kCheckBox,
                               T(query::kEntryTypeNames[i].label), 18,
                               48 + 11 * static_cast<int>(i), 145, 10});
  }
  // Placed below the group box, at y 102, and after the entry-type boxes in tab order.
  search.controls.push_back(
      {control::search::kTagFormCheck, Kind::kCheckBox, T("タグ形式で出力"), 10, 102, 110, 10});
  search.controls.push_back(
      {kStatic, Kind::kLabel,
       T("* は任意の文字列、? は任意の1文字に一致します。空白で区切った語がすべてある行を"
         "探します。大文字小文字は同一視します。"),
       10, 116, 213, 26});
  return search;
}

}  // namespace

// A function-local static, built once even when threads race; the vector lives until the program
// ends, so callers may keep references to it.
const std::vector<DialogTemplate>& DialogTemplates() {
  static const std::vector<DialogTemplate> templates = {
      About(),    DictionarySelection(), StartupWarning(),   TestSearch(),
      Progress(), FileSelection(),       DirectoryChooser(), Search(),
  };
  return templates;
}

// A linear search in the order of DialogTemplates; the eight ids all differ, so the first match is
// the only one.
const DialogTemplate& FindDialogTemplate(int id) {
  for (const DialogTemplate& dialog : DialogTemplates()) {
    if (dialog.id == id) return dialog;
  }
  // An id with no template, say 105, throws std::out_of_range with "no dialog template 105".
  throw std::out_of_range("no dialog template " + std::to_string(id));
}

}  // namespace shell

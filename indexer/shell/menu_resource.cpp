/*
 * Builds the main menu bar and the accelerator table once, as static data, and provides the
 * helpers that turn a stored menu text into what is shown. Texts are written in UTF-8 and
 * converted to code page 932 through T. WithAccessKey and Item assemble the label, the access-key
 * marker bytes and the shortcut after a tab. MenuDisplayText, MenuLabelPart and MenuShortcutPart
 * later take these apart. MenuDisplayText walks a text one whole character at a time with
 * platform::CharacterLengthAt, so a byte inside a double-byte character is not taken for a marker.
 */
#include "shell/menu_resource.h"

#include "platform/shift_jis.h"
#include "shell/command_ids.h"
#include "ui/ui_text.h"

namespace shell {
namespace {

using Kind = MenuEntry::Kind;

// A text written here in UTF-8, as the program's code page 932.
std::string T(std::string_view utf8) { return ui::Cp932Text(utf8); }

// "label(" access key ")" with the access key stored as 0x1E letter 0x1F kana.
std::string WithAccessKey(std::string_view label, char letter, std::string_view kana) {
  // Only the label and the kana go through T. The marker bytes and the letter are ASCII and
  // appended as they are, so they stay single bytes that MenuDisplayText can find.
  std::string text = T(label);
  text += '(';
  text += '\x1E';
  text += letter;
  text += '\x1F';
  text += T(kana);
  text += ')';
  return text;
}

// The shortcut follows a tab, and MenuShortcutPart splits at the first tab, so a label must not
// itself contain one.
MenuEntry Item(int command, std::string text, std::string_view shortcut = {}) {
  if (!shortcut.empty()) {
    text += '\t';
    text += shortcut;
  }
  return {Kind::kCommand, command, std::move(text), {}};
}

MenuEntry Separator() { return {Kind::kSeparator, 0, {}, {}}; }

}  // namespace

const std::vector<MenuEntry>& MainMenu() {
  using namespace command;
  // Built on the first call and returned by reference for the rest of the run. Tests and callers
  // reach drop-downs and items by their index, so order matters.
  static const std::vector<MenuEntry> menu = {
      {Kind::kDropDown,
       0,
       WithAccessKey("ﾌｧｲﾙ", 'F', "ﾌ"),
       {
           Item(kFileNew, WithAccessKey("新規作成", 'N', "ｼ"), "Ctrl+N"),
           Item(kFileOpen, WithAccessKey("開く", 'O', "ﾋ") + "...", "Ctrl+O"),
           Item(kFileSave, WithAccessKey("上書き保存", 'S', "ｳ"), "Ctrl+S"),
           Item(kFileSaveAs, WithAccessKey("名前を付けて保存", 'A', "ﾅ") + "..."),
           Separator(),
           Item(kRecentFile, T("以前開いたファイル")),
           Separator(),
           Item(kAppExit, WithAccessKey("終了", 'X', "ﾘ")),
       }},
      {Kind::kDropDown,
       0,
       WithAccessKey("編集", 'E', "ｼ"),
       {
           Item(kEditUndo, WithAccessKey("アンドゥ", 'U', "ｱ"), "Ctrl+Z"),
           Separator(),
           Item(kEditCut, WithAccessKey("切り取り", 'T', "ｷ"), "Ctrl+X"),
           Item(kEditCopy, WithAccessKey("コピー", 'C', "ｺ"), "Ctrl+C"),
           Item(kEditPaste, WithAccessKey("貼り付け", 'P', "ﾊ"), "Ctrl+V"),
       }},
      {Kind::kDropDown,
       0,
       T("INDEX作成"),
       {
           Item(kBuildEnglishJapanese, T("英和/ﾊﾞｲﾘﾝｶﾞﾙ")),
           Item(kBuildJapaneseEnglish, T("和英")),
           Item(kBuildGeneric, T("汎用")),
       }},
      {Kind::kBarCommand, kMerge, T("INDEX統合"), {}},
      {Kind::kBarCommand, kWordList, T("単語ﾘｽﾄ"), {}},
      {Kind::kDropDown, 0, T("試験中"), {Item(kDump, T("ﾃｷｽﾄｲﾝﾃﾞｯｸｽ"))}},
      {Kind::kBarCommand, kTestSearch, T("動作試験"), {}},
      {Kind::kBarCommand, kSearch, T("検索"), {}},
      {Kind::kDropDown,
       0,
       WithAccessKey("ﾍﾙﾌﾟ", 'H', "ﾍ"),
       {Item(kAppAbout, WithAccessKey("バージョン情報", 'A', "ﾊ") + "...")}},
  };
  return menu;
}

std::string MenuDisplayText(std::string_view text) {
  std::string shown;
  // i advances by whole characters, so a 0x1E or '&' byte is acted on only when it is a character
  // of its own.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = platform::CharacterLengthAt(text, i);
    // Needs a byte after 0x1E; a 0x1E at the very end is copied as it is. Example: "ﾌｧｲﾙ(" 0x1E
    // 'F' 0x1F "ﾌ)" becomes "ﾌｧｲﾙ(&F)".
    if (length == 1 && text[i] == '\x1E' && i + 1 < text.size()) {
      // 0x1E letter 0x1F kana: the letter becomes the mnemonic, the kana is not shown.
      shown += '&';
      shown += text[i + 1];
      i += 2;
      if (i < text.size() && text[i] == '\x1F') {
        ++i;
        // Skips exactly one whole kana character; a 0x1F at the end of the text skips nothing
        // more.
        if (i < text.size()) i += platform::CharacterLengthAt(text, i);
      }
      continue;
    }
    // A single-byte '&' is doubled so it shows literally. A '&' that is the second byte of a
    // double-byte character is copied unchanged.
    if (length == 1 && text[i] == '&') shown += '&';
    shown.append(text.substr(i, length));
    i += length;
  }
  return shown;
}

// With no tab, find returns npos and substr keeps the whole text.
std::string_view MenuLabelPart(std::string_view text) { return text.substr(0, text.find('\t')); }

std::string_view MenuShortcutPart(std::string_view text) {
  const std::size_t tab = text.find('\t');
  return tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
}

const std::vector<Accelerator>& Accelerators() {
  using namespace command;
  using Key = Accelerator::Key;
  // The same command may have several keys: kEditUndo, kEditCut, kEditCopy and kEditPaste each
  // appear twice.
  static const std::vector<Accelerator> table = {
      {Key::kLetter, 'N', Accelerator::kCtrl, kFileNew},
      {Key::kLetter, 'O', Accelerator::kCtrl, kFileOpen},
      {Key::kLetter, 'S', Accelerator::kCtrl, kFileSave},
      {Key::kLetter, 'Z', Accelerator::kCtrl, kEditUndo},
      {Key::kLetter, 'X', Accelerator::kCtrl, kEditCut},
      {Key::kLetter, 'C', Accelerator::kCtrl, kEditCopy},
      {Key::kLetter, 'V', Accelerator::kCtrl, kEditPaste},
      {Key::kLetter, 'F', Accelerator::kCtrl, kSearch},
      {Key::kBackspace, 0, Accelerator::kAlt, kEditUndo},
      {Key::kDelete, 0, Accelerator::kShift, kEditCut},
      {Key::kInsert, 0, Accelerator::kCtrl, kEditCopy},
      {Key::kInsert, 0, Accelerator::kShift, kEditPaste},
      {Key::kF6, 0, Accelerator::kNone, kNextPane},
      {Key::kF6, 0, Accelerator::kShift, kPreviousPane},
  };
  return table;
}

}  // namespace shell

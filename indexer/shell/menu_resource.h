#ifndef INDEXER_SHELL_MENU_RESOURCE_H_
#define INDEXER_SHELL_MENU_RESOURCE_H_

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The main window's menu bar and accelerator table as data, for the user interfaces that draw
// them and the tests that read them.
//
// A text is code page 932. In the standard drop-downs a title or item ends with its access key
// in parentheses, stored as the byte 0x1E, the ASCII access letter, the byte 0x1F and the
// matching half-width katakana ("ﾌｧｲﾙ(\x1E" "F\x1F" "ﾌ)"); an item with a shortcut then carries a
// tab and the shortcut's name.
struct MenuEntry {
  enum class Kind {
    kDropDown,    // a title on the bar that opens `items`
    kBarCommand,  // a command right on the bar
    kCommand,     // an item of a drop-down
    kSeparator,
  };
  Kind kind;
  int command = 0;  // kBarCommand and kCommand
  std::string text;
  std::vector<MenuEntry> items;  // kDropDown
};

// The menu bar from left to right.
const std::vector<MenuEntry>& MainMenu();

// A menu text as it is shown: the stored access key becomes "&" before its letter
// ("ﾌｧｲﾙ(&F)"), a literal "&" is doubled, and the shortcut after the tab stays. Code page 932.
std::string MenuDisplayText(std::string_view text);

// The part before the tab, and the shortcut name after it (empty when there is none).
std::string_view MenuLabelPart(std::string_view text);
std::string_view MenuShortcutPart(std::string_view text);

// A key of the accelerator table.
struct Accelerator {
  enum class Key { kLetter, kBackspace, kDelete, kInsert, kF6 };
  enum Modifier : unsigned { kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4 };
  Key key;
  char letter;  // kLetter: 'A'..'Z'
  unsigned modifiers;
  int command;
};

const std::vector<Accelerator>& Accelerators();

}  // namespace shell

#endif  // INDEXER_SHELL_MENU_RESOURCE_H_

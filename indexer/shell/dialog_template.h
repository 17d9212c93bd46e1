#ifndef INDEXER_SHELL_DIALOG_TEMPLATE_H_
#define INDEXER_SHELL_DIALOG_TEMPLATE_H_

#include <string>
#include <vector>

namespace shell {

// A dialog's layout as data: caption, font, size and controls, with every position and size in
// dialog units. A user interface draws a dialog from its template; the dialog classes name the
// template by its id. The templates themselves are in dialog_templates.h.
//
// Dialog units are defined by the dialog's font: one horizontal unit is a quarter of the font's
// average character width, one vertical unit an eighth of its height (DialogUnits).

enum class ControlKind {
  kDefaultButton,  // the push button that Enter presses
  kButton,
  kLabel,          // static text, left-aligned, wrapped
  kCenteredLabel,  // static text, centred
  kEdit,           // single line, scrolls horizontally as the user types
  kGroupBox,
  kListBox,      // sorted, tells its owner of double clicks
  kCheckBox,     // toggles itself when clicked
  kIcon,         // the program's icon
  kProgressBar,  // how much of a piece of work is done
};

// The id of controls that the dialog's logic never addresses (fixed labels, group boxes, the
// icon).
inline constexpr int kStaticControl = -1;

struct ControlTemplate {
  int id;
  ControlKind kind;
  std::string text;  // code page 932
  int x, y, width, height;
};

struct DialogTemplate {
  int id;
  std::string caption;  // code page 932
  std::string font_name;
  int font_points;
  int x, y, width, height;
  std::vector<ControlTemplate> controls;  // in tab order
  // Placed in the middle of the screen when it opens (CentredOnScreen) rather than over the
  // window that owns it.
  bool centred_on_screen = false;

  // The control with `id`, or nullptr.
  const ControlTemplate* Find(int id) const;
};

// A rectangle in pixels.
struct PixelRect {
  int x, y, width, height;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a window goes to be centred on the screen: `window` moved to
// ((screen_width - width) / 2, (screen_height - height) / 2), halves rounded toward zero, keeping
// its size. A window larger than the screen gets a negative position. The directory chooser
// (template 108) places itself so when it opens.
PixelRect CentredOnScreen(const PixelRect& window, int screen_width, int screen_height);

// The conversion of dialog units to pixels for one font: `average_char_width` and
// `char_height` in pixels are the font's base units. Values are rounded to the nearest pixel,
// halves away from zero, as the system's MulDiv rounds.
class DialogUnits {
 public:
  DialogUnits(int average_char_width, int char_height)
      : base_x_(average_char_width), base_y_(char_height) {}

  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  PixelRect ToPixels(int x, int y, int width, int height) const;

  // The average character width of a font, from the width in pixels of the 52 letters
  // "A".."Z" and "a".."z" set side by side, rounded as the system rounds it.
  static int AverageCharWidth(int width_of_52_letters);

 private:
  int base_x_;
  int base_y_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_DIALOG_TEMPLATE_H_

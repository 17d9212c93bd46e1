#include "shell/dialog_template.h"

namespace shell {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

const ControlTemplate* DialogTemplate::Find(int control_id) const {
  for (const ControlTemplate& control : controls) {
    if (control.id == control_id) return &control;
  }
  return nullptr;
}

PixelRect CentredOnScreen(const PixelRect& window, int screen_width, int screen_height) {
  // Integer division truncates toward zero, as the halves are rounded.
  return {(screen_width - window.width) / 2, (screen_height - window.height) / 2, window.width,
          window.height};
}

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, base_x_, 4); }

int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, base_y_, 8); }

PixelRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return {ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height)};
}

int DialogUnits::AverageCharWidth(int width_of_52_letters) {
  return (width_of_52_letters / 26 + 1) / 2;
}

}  // namespace shell

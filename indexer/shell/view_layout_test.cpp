// How the view lays out and scrolls the text: the scrollable area, the steps of the keys and
// the wheel, the lines a paint draws, the line under the mouse, Shift+keys.

#include "shell/view_layout.h"

#include <gtest/gtest.h>

#include <climits>

namespace shell {
namespace {

constexpr TextMetrics kMetrics{16, 8};
constexpr ClientSize kClient{200, 400};

TEST(ViewLayoutTest, TheAreaIsTheTextsSizeAndABarOnlyWhatExceedsTheView) {
  const ScrollSizes three = ScrollSizesOf(3, 40, kMetrics, kClient);
  EXPECT_EQ(three.total_width, 40 * 8 + 2 * kTextMargin);
  EXPECT_EQ(three.max_x, 40 * 8 + 2 * kTextMargin - 200);
  EXPECT_EQ(three.total_height, 3 * 16 + 1);
  EXPECT_EQ(three.max_y, 0);

  // Lines narrower than the view: no horizontal scrolling; no text: nothing to scroll at all.
  EXPECT_EQ(ScrollSizesOf(3, 20, kMetrics, kClient).max_x, 0);
  const ScrollSizes empty = ScrollSizesOf(0, -1, kMetrics, kClient);
  EXPECT_EQ(empty.max_x, 0);
  EXPECT_EQ(empty.max_y, 0);
  EXPECT_EQ(empty.total_width, 0);

  // Sizes beyond an int are held at its limit instead of wrapping.
  const ScrollSizes huge = ScrollSizesOf(500000000, 2000000000, kMetrics, kClient);
  EXPECT_EQ(huge.total_height, INT_MAX);
  EXPECT_EQ(huge.total_width, INT_MAX);
  EXPECT_EQ(huge.max_y, INT_MAX - 400);
}

// In a result of 200,000 lines every line is within reach: a line step is one line, a page step
// the view less a line, the wheel three lines a notch, and the last line is one key away and
// shown whole.
TEST(ViewLayoutTest, KeysAndTheWheelMoveByLinesAndPagesAndReachTheLastLine) {
  const std::size_t lines = 200000;
  const ScrollSizes sizes = ScrollSizesOf(lines, 30, kMetrics, kClient);
  EXPECT_EQ(sizes.line_y, 16);
  EXPECT_EQ(sizes.page_y, 400 - 16);
  EXPECT_EQ(sizes.line_x, 8);
  EXPECT_EQ(sizes.page_x, 200 - 8);
  EXPECT_EQ(sizes.max_y, 16 * 200000 + 1 - 400);

  const ScrollPosition at_1000{0, 16 * 1000};
  const struct {
    ScrollAction action;
    ScrollPosition from;
    ScrollPosition to;
  } cases[] = {
      {ScrollAction::kLineDown, at_1000, {0, 16 * 1001}},
      {ScrollAction::kLineUp, at_1000, {0, 16 * 999}},
      {ScrollAction::kPageDown, at_1000, {0, 16 * 1000 + 384}},
      {ScrollAction::kPageUp, at_1000, {0, 16 * 1000 - 384}},
      {ScrollAction::kFirstLine, at_1000, {0, 0}},
      {ScrollAction::kLastLine, at_1000, {0, sizes.max_y}},
      {ScrollAction::kLineUp, {0, 0}, {0, 0}},
      {ScrollAction::kPageDown, {0, sizes.max_y - 5}, {0, sizes.max_y}},
      {ScrollAction::kColumnRight, {0, 0}, {8, 0}},
      {ScrollAction::kColumnRight, {sizes.max_x, 0}, {sizes.max_x, 0}},
      {ScrollAction::kColumnLeft, {3, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scrolled(c.action, c.from, sizes), c.to) << static_cast<int>(c.action);
  }
  EXPECT_EQ(WheelScrolled(-120, 16 * 1000, sizes), 16 * 1003);  // one notch towards the end
  EXPECT_EQ(WheelScrolled(240, 16 * 1000, sizes), 16 * 994);
  EXPECT_EQ(WheelScrolled(-120, sizes.max_y, sizes), sizes.max_y);
  EXPECT_EQ(WheelScrolled(120, 8, sizes), 0);

  // At the last position the last line is drawn, whole, at the bottom of the view.
  const std::optional<TextLayout> bottom = LayOutText(lines, kMetrics, sizes.max_y, 400);
  ASSERT_TRUE(bottom.has_value());
  EXPECT_GE(bottom->first_line + static_cast<std::size_t>(bottom->lines_to_draw), lines);
  const long long last_line_bottom = 16LL * (lines - 1) + 1 + 16 - sizes.max_y;
  EXPECT_EQ(last_line_bottom, 400);
  EXPECT_EQ(LineAt(399, sizes.max_y, kMetrics, lines), lines - 1);
}

TEST(ViewLayoutTest, APaintDrawsTheLinesUnderTheScrollPosition) {
  EXPECT_FALSE(LayOutText(0, kMetrics, 0, 400).has_value());
  const std::optional<TextLayout> top = LayOutText(3, kMetrics, 0, 400);
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->first_line, 0u);
  EXPECT_EQ(top->first_y, 1);
  EXPECT_EQ(top->lines_to_draw, 400 / 16 + 2);
  const std::optional<TextLayout> further = LayOutText(100000, kMetrics, 16 * 99975 + 3, 400);
  ASSERT_TRUE(further.has_value());
  EXPECT_EQ(further->first_line, 99975u);
  EXPECT_EQ(further->first_y, 16 * 99975 + 1);
}

TEST(ViewLayoutTest, TheLineUnderTheMouseAndTheLinesShiftKeysSelect) {
  EXPECT_EQ(LineAt(1, 0, kMetrics, 10), 0u);
  EXPECT_EQ(LineAt(17, 0, kMetrics, 10), 1u);
  EXPECT_EQ(LineAt(0, 0, kMetrics, 10), std::nullopt);    // the pixel above the first line
  EXPECT_EQ(LineAt(200, 0, kMetrics, 10), std::nullopt);  // below the last line
  EXPECT_EQ(LineAt(1, 160, kMetrics, 100), 10u);

  EXPECT_EQ(MovedLine(ScrollAction::kLineDown, 5, 100, 25), 6u);
  EXPECT_EQ(MovedLine(ScrollAction::kLineUp, 0, 100, 25), 0u);
  EXPECT_EQ(MovedLine(ScrollAction::kPageDown, 5, 100, 25), 29u);
  EXPECT_EQ(MovedLine(ScrollAction::kPageDown, 90, 100, 25), 99u);
  EXPECT_EQ(MovedLine(ScrollAction::kPageUp, 10, 100, 25), 0u);
  EXPECT_EQ(MovedLine(ScrollAction::kLastLine, 5, 100, 25), 99u);
  EXPECT_EQ(MovedLine(ScrollAction::kFirstLine, 5, 100, 25), 0u);

  // The view follows the moving end of a selection: unchanged while the line is in view.
  const ScrollSizes sizes = ScrollSizesOf(100, 10, kMetrics, kClient);
  EXPECT_EQ(YShowingLine(5, 0, kMetrics, 400, sizes), 0);
  EXPECT_EQ(YShowingLine(30, 0, kMetrics, 400, sizes), 16 * 30 + 1 + 16 - 400);
  EXPECT_EQ(YShowingLine(2, 16 * 10, kMetrics, 400, sizes), 16 * 2);
  EXPECT_EQ(YShowingLine(99, 0, kMetrics, 400, sizes), sizes.max_y);
}

TEST(ViewLayoutTest, ALineIsDrawnWithoutItsFinalLineFeed) {
  EXPECT_EQ(DrawnText("apple\n"), "apple");
  EXPECT_EQ(DrawnText("apple"), "apple");
  EXPECT_EQ(DrawnText("two\n\n"), "two\n");
  EXPECT_EQ(DrawnText(""), "");
}

}  // namespace
}  // namespace shell

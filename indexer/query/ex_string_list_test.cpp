#include "query/ex_string_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace query {
namespace {

// Lines built whole and in pieces, empty ones, lines that cross the end of a storage block and
// lines longer than a block all read back as they were given, checked against plain strings.
TEST(ExStringListStorageTest, LinesReadBackAsGivenAcrossBlocks) {
  CExStringList lines;
  std::vector<std::string> expected;
  std::mt19937 random(7);
  std::size_t total = 0;
  for (int i = 0; total < (std::size_t{5} << 20); ++i) {
    // Mostly short lines; now and then one of several megabytes.
    std::size_t length = i % 500 == 499 ? (std::size_t{3} << 20) + random() % 1000 : random() % 300;
    std::string line(length, '\0');
    for (char& c : line) c = static_cast<char>('a' + random() % 26);
    if (i % 3 == 0) {
      // In pieces, as the search builds a tagged line: empty start, then two parts.
      lines.AddTail({});
      lines.AppendToLast(std::string_view(line).substr(0, length / 2));
      lines.AppendToLast(std::string_view(line).substr(length / 2));
    } else {
      lines.AddTail(line);
    }
    total += length;
    expected.push_back(std::move(line));
  }
  ASSERT_EQ(lines.GetCount(), expected.size());
  std::size_t i = 0;
  for (std::string_view line : lines) {
    ASSERT_EQ(line, expected[i]) << "line " << i;
    ++i;
  }
  EXPECT_EQ(lines[expected.size() - 1], expected.back());

  lines.ClearLines();
  EXPECT_TRUE(lines.IsEmpty());
  lines.AddTail({});
  lines.AddTail("after\n");
  ASSERT_EQ(lines.GetCount(), 2u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "after\n");
}

}  // namespace
}  // namespace query

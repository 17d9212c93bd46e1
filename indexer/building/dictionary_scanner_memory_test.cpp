// The scanners end a file early when the index runs out of memory. Allocation failure is
// simulated by the test-support library's operator new (test_support/failing_allocation.h).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "building/dictionary_scanner.h"
#include "platform/host_path.h"
#include "platform/message_pump.h"
#include "store/index_tree.h"
#include "test_support/failing_allocation.h"
#include "test_support/temp_directory.h"

namespace building {
namespace {

TEST(ScannerMemoryTest, AnInsertThatRunsOutOfMemoryEndsTheFile) {
  testing_support::TempDirectory dir;
  // Enough distinct words on the first line that the index must fetch memory for them.
  std::vector<std::string> words = {"alpha", "beta", "gamma"};
  for (int i = 0; i < 1000; ++i) words.push_back("w" + std::to_string(i));
  std::string first_line;
  for (const std::string& word : words) first_line += (first_line.empty() ? "" : " ") + word;
  testing_support::WriteBytes(dir / "A.TXT", first_line + "\r\ndelta\r\n");
  store::CStringTreeIndex index;
  DictionaryScanner scanner(index);
  // Allocations fail from the first message-pump step at which the index holds a word: the
  // first insertion after it that needs memory fails.
  struct FailOnceIndexed : platform::MessagePump {
    void Step() override {
      if (!armed && index->size() >= 1) {
        testing_support::FailAllocations();
        armed = true;
      }
    }
    const store::CStringTreeIndex* index;
    bool armed = false;
  } pump_probe;
  pump_probe.index = &index;
  {
    platform::ScopedMessagePump pump(&pump_probe);
    scanner.ScanGenericFile(platform::ProgramPathOfHost(dir / "A.TXT"), 0);
    testing_support::AllowAllocations();
  }
  ASSERT_TRUE(pump_probe.armed);
  EXPECT_TRUE(scanner.ran_out_of_memory());
  ASSERT_GE(index.size(), 1u);
  ASSERT_LT(index.size(), words.size());
  EXPECT_EQ(index.root()->word(), "alpha");
  // Nothing was read or inserted after the failure: the index holds the line's first words and
  // nothing else.
  std::set<std::string> indexed;
  index.WalkInFileOrder([&indexed](store::CINode node) { indexed.emplace(node.word()); },
                        [](bool) {});
  EXPECT_EQ(indexed, std::set<std::string>(words.begin(), words.begin() + index.size()));

  scanner.ScanGenericFile(platform::ProgramPathOfHost(dir / "A.TXT"), 0);
  EXPECT_FALSE(scanner.ran_out_of_memory());
  EXPECT_EQ(index.size(), words.size() + 1);
}

}  // namespace
}  // namespace building

// The scanners end a file early when the index runs out of memory. Allocation failure is
// simulated by the test-support library's operator new (test_support/failing_allocation.h).

#include <gtest/gtest.h>

#include <string>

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
  std::string first_line = "alpha beta gamma";
  for (int i = 0; i < 1000; ++i) first_line += " w" + std::to_string(i);
  testing_support::WriteBytes(dir / "A.TXT", first_line + "\r\ndelta\r\n");
  store::CStringTreeIndex index;
  DictionaryScanner scanner(index);
  // Allocations fail from the third step on, the one at the start of the Insert of "beta" (the
  // first is the piece's): the first insertion after it that needs memory fails.
  struct FailFromThirdStep : platform::MessagePump {
    void Step() override {
      if (++steps == 3) testing_support::FailAllocations();
    }
    int steps = 0;
  } pump_probe;
  {
    platform::ScopedMessagePump pump(&pump_probe);
    scanner.ScanGenericFile(platform::ProgramPathOfHost(dir / "A.TXT"), 0);
    testing_support::AllowAllocations();
  }
  EXPECT_TRUE(scanner.ran_out_of_memory());
  ASSERT_GE(index.size(), 2u);
  ASSERT_LT(index.size(), 1003u);
  EXPECT_EQ(index.root()->word(), "alpha");
  // One step for the piece, one for each word inserted, one for the insertion that failed:
  // nothing was read or inserted after the failure.
  EXPECT_EQ(pump_probe.steps, static_cast<int>(index.size()) + 2);

  scanner.ScanGenericFile(platform::ProgramPathOfHost(dir / "A.TXT"), 0);
  EXPECT_FALSE(scanner.ran_out_of_memory());
  EXPECT_EQ(index.size(), 1004u);
}

}  // namespace
}  // namespace building

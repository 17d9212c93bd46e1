// A build whose index runs out of memory fails instead of finishing with part of a file.
// Allocation failure is simulated by the test-support library's operator new
// (test_support/failing_allocation.h).

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/file_error.h"
#include "platform/message_pump.h"
#include "platform/shift_jis.h"
#include "shell/english_japanese_build.h"
#include "test_support/failing_allocation.h"
#include "testing/command_fixture.h"

namespace shell {
namespace {

TEST(BuildMemoryTest, AScanThatRunsOutOfMemoryFailsTheBuildAndKeepsTheFinishedIndex) {
  testing_support::CommandFixture fixture;
  const std::string dic = fixture.Folder("dic");
  const std::string idx = fixture.Folder("idx");
  fixture.WriteFile("dic/OLD.TXT", "apple\r\n");
  ASSERT_TRUE(fixture.BuildGeneralFiles(dic, idx, "OLD.TXT"));
  const std::string finished = fixture.ReadFile("idx/$$TMP$$.A");
  const std::string word_list = fixture.ReadFile("idx/wordlist.qvx");

  // Enough distinct words that the index must fetch memory for them.
  std::string words = "alpha beta gamma";
  for (int i = 0; i < 1000; ++i) words += " w" + std::to_string(i);
  fixture.WriteFile("dic/NEW.TXT", words + "\r\n");
  // The first allocation after the first message-pump step at which the index holds a word
  // fails.
  struct FailOnceIndexed : platform::MessagePump {
    void Step() override {
      if (!armed && index->size() >= 1) {
        testing_support::FailNextAllocation();
        armed = true;
      }
    }
    const store::CStringTreeIndex* index;
    bool armed = false;
  } probe;
  probe.index = &fixture.document.index();
  platform::ScopedMessagePump pump(&probe);
  try {
    fixture.BuildGeneralFiles(dic, idx, "NEW.TXT");
    ADD_FAILURE() << "the build finished";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.error_number(), ENOMEM);
    EXPECT_EQ(error.path(), platform::UpperCased(dic) + "NEW.TXT");
    EXPECT_EQ(error.what(), "cannot index " + error.path() + ": Cannot allocate memory");
  }
  EXPECT_TRUE(probe.armed);
  EXPECT_FALSE(testing_support::AllocationFailureArmed());
  EXPECT_EQ(fixture.ui.messages().size(), 1u) << "only the first build's Finished!";
  EXPECT_FALSE(fixture.Exists("idx/IDX_TEST.000")) << "no partial file of half a source file";
  EXPECT_EQ(fixture.ReadFile("idx/$$TMP$$.A"), finished);
  EXPECT_EQ(fixture.ReadFile("idx/wordlist.qvx"), word_list);
  EXPECT_EQ(fixture.context.busy(), 0);
  EXPECT_TRUE(fixture.document.index().IsEmpty());
}

}  // namespace
}  // namespace shell

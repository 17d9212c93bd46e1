/*
 * Tests the text list's cached longest length and the document's file save, busy flag and
 * consolidation guard, each on a CommandFixture's temporary directory and document. The busy test
 * installs a message pump whose Step samples CanClose while the scan runs.
 */
#include "shell/document.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_error.h"
#include "platform/host_path.h"
#include "platform/message_pump.h"
#include "query/ex_string_list.h"
#include "test_support/current_directory.h"
#include "testing/command_fixture.h"

namespace shell {
namespace {

using testing_support::CommandFixture;

TEST(ExStringListTest, TheLongestLengthIsCachedUntilTheLinesAreCleared) {
  query::CExStringList lines;
  EXPECT_EQ(lines.GetLongestLength(), -1);
  lines.AddTail("abc\n");
  lines.AddTail("a\n");
  EXPECT_EQ(lines.GetLongestLength(), 4);
  lines.AddTail("abcdefgh\n");
  EXPECT_EQ(lines.GetLongestLength(), 4);  // cached
  EXPECT_EQ(lines.ComputeLongestLength(), 9);
  lines.ClearLines();
  EXPECT_EQ(lines.GetCount(), 0u);
  lines.AddTail("xy");
  EXPECT_EQ(lines.GetLongestLength(), 2);  // the true maximum after clearing
}

TEST(DocumentTest, FileSaveWritesEachLineWithCarriageReturnAndLineFeed) {
  CommandFixture fixture;
  const std::string path = platform::ProgramPathOfHost(fixture.temp / "saved.txt");
  fixture.document.SaveText(path);
  // Saving with no lines writes an empty file, not a lone CR LF.
  EXPECT_EQ(fixture.ReadFile("saved.txt"), "");

  fixture.document.lines().AddTail("first\n");
  fixture.document.lines().AddTail("no line feed");
  fixture.document.lines().AddTail("\n");
  fixture.document.lines().AddTail("two\n\n");
  fixture.document.SaveText(path);
  // Traced: "no line feed" gains CR LF, "\n" becomes a bare CR LF, and "two\n\n" loses only its
  // last LF.
  EXPECT_EQ(fixture.ReadFile("saved.txt"), "first\r\nno line feed\r\n\r\ntwo\n\r\n");

  // The file cannot be created below a directory that does not exist, so SaveText throws.
  EXPECT_THROW(fixture.document.SaveText(path + "\\missing\\x.txt"), platform::FileError);
}

TEST(DocumentTest, TheBusyFlagHoldsWhileAScanRunsAndIsClearedOnEveryWayOut) {
  CommandFixture fixture;
  fixture.WriteFile("a.txt", "one two\r\n");
  struct Probe : platform::MessagePump {
    // Step is called while the scan runs; any false CanClose seen there proves the flag was 1
    // mid-scan.
    void Step() override { saw_busy |= !document->CanClose(); }
    CIndexerDoc* document;
    bool saw_busy = false;
  } probe;
  probe.document = &fixture.document;
  platform::ScopedMessagePump pump(&probe);
  fixture.document.ScanGenericFile(platform::ProgramPathOfHost(fixture.temp / "a.txt"), 0);
  EXPECT_TRUE(probe.saw_busy);
  EXPECT_TRUE(fixture.document.CanClose());
  // The scanned line "one two" gives the index two entries.
  EXPECT_EQ(fixture.document.index().size(), 2u);

  // Writing an empty index is an error; the flag is cleared all the same.
  fixture.document.index().Reset();
  EXPECT_THROW(fixture.document.SaveIndexFile(platform::ProgramPathOfHost(fixture.temp / "x")),
               platform::FileError);
  EXPECT_TRUE(fixture.document.CanClose());
}

TEST(DocumentTest, ConsolidationNeedsTheIndexDirectoryOrTheMergedName) {
  CommandFixture fixture;
  fixture.WriteFile("a.txt", "apple\r\n");
  const std::string partial = platform::ProgramPathOfHost(fixture.temp / "IDX_TEST.000");
  fixture.document.ScanGenericFile(platform::ProgramPathOfHost(fixture.temp / "a.txt"), 0);
  fixture.document.SaveIndexFile(partial);
  // The current directory is the temporary one, so the bare letter file names below resolve there.
  testing_support::ScopedCurrentDirectory cwd(fixture.temp.path());

  // Neither "Current"/"IndexDir" nor "Merged"/"Filename": nothing is touched.
  EXPECT_FALSE(fixture.document.ConsolidateIndexes({partial}, "", ""));
  EXPECT_TRUE(fixture.Exists("IDX_TEST.000"));
  // With both values empty nothing is consolidated: the partial file stays, no letter file appears
  // and the tree is untouched.
  EXPECT_FALSE(fixture.Exists("$$TMP$$.A"));
  EXPECT_FALSE(fixture.document.index().IsEmpty());

  // "Merged"/"Filename" alone: the letter files get their bare names, in the current directory.
  EXPECT_TRUE(fixture.document.ConsolidateIndexes({partial}, "", "merged"));
  EXPECT_FALSE(fixture.Exists("IDX_TEST.000"));
  // One value suffices: the partial file is consumed, the letter file and word list are written,
  // and the tree is emptied.
  EXPECT_TRUE(fixture.Exists("$$TMP$$.A"));
  EXPECT_TRUE(fixture.Exists("wordlist.qvx"));
  EXPECT_TRUE(fixture.document.index().IsEmpty());
}

}  // namespace
}  // namespace shell

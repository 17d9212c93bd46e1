// End-to-end tests of the test search over an index built from fixture dictionaries.

#include "shell/test_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/shift_jis.h"
#include "testing/command_fixture.h"

namespace shell {
namespace {

using testing_support::CommandFixture;
using testing_support::Sjis;

// Before each test it writes two dictionaries into dic and builds an index of them in idx, so
// every test searches a freshly built index.
class TestSearchTest : public ::testing::Test {
 protected:
  TestSearchTest() : dic(fixture.Folder("dic")), idx(fixture.Folder("idx")) {
    fixture.WriteFile("dic/FENG5A.TXT",
                      Sjis("■apple : りんご\r\n■banana : バナナ\r\n* see apple\r\n"));
    // FENG5B puts apple in a second source file through "apple pie". Its second line is over 9000
    // bytes, for the cut the listing makes.
    fixture.WriteFile("dic/FENG5B.TXT",
                      Sjis("■apple pie : パイ\r\n■key " + std::string(9000, 'y') + "\r\n"));
    fixture.BuildGeneralFiles(dic, idx, "FENG5*.*");
    // Tag-form lines name the source with its folder upper-cased, so the expected paths are built
    // the same way.
    source_a = platform::UpperCased(dic) + "FENG5A.TXT";
    source_b = platform::UpperCased(dic) + "FENG5B.TXT";
  }

  std::vector<std::string> Lines() {
    return {fixture.document.lines().begin(), fixture.document.lines().end()};
  }

  // The events of the search alone.
  std::vector<std::string> Search(std::string_view keyword) {
    // Events recorded before the call are skipped, so earlier searches in the same test do not
    // show up.
    const std::size_t before = fixture.ui.events().size();
    RunTestSearch(fixture.context, keyword);
    return {fixture.ui.events().begin() + static_cast<long>(before), fixture.ui.events().end()};
  }

  CommandFixture fixture;
  std::string dic;
  std::string idx;
  std::string source_a;
  std::string source_b;
};

TEST_F(TestSearchTest, PlainFormListsTheSourceLinesInIndexOrder) {
  EXPECT_EQ(Search("Apple"), std::vector<std::string>{"beep"});
  // FENG5A's lines come before FENG5B's, and within a file they follow the line order.
  EXPECT_EQ(Lines(), (std::vector<std::string>{Sjis("■apple : りんご\n"), "* see apple\n",
                                               Sjis("■apple pie : パイ\n")}));
  EXPECT_EQ(fixture.document.tag_form(), 0);
  EXPECT_EQ(fixture.document.lines().GetLongestLength(),
            static_cast<int>(Sjis("■apple pie : パイ\n").size()));
  // After a search that succeeded, the busy count is back to zero and the document can close.
  EXPECT_EQ(fixture.context.busy(), 0);
  EXPECT_TRUE(fixture.document.CanClose());

  // File Save writes each line without its line feed, then CR LF.
  const std::string saved = fixture.temp / "saved.txt";
  fixture.document.SaveText(saved);
  EXPECT_EQ(testing_support::ReadBytes(saved),
            Sjis("■apple : りんご\r\n* see apple\r\n■apple pie : パイ\r\n"));
}

TEST_F(TestSearchTest, TagFormPutsThePathAndLineNumberFirst) {
  // Written to the profile before the search; the document's tag_form follows it.
  fixture.app().WriteInt("Option", "TagForm", 1);
  Search("apple");
  // The line number is right-aligned in seven columns inside the parentheses.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{source_a + "(      1)" + Sjis("■apple : りんご\n"),
                                      source_a + "(      3)* see apple\n",
                                      source_b + "(      1)" + Sjis("■apple pie : パイ\n")}));
  EXPECT_EQ(fixture.document.tag_form(), 1);
}

TEST_F(TestSearchTest, ALongSourceLineIsListedWithItsFirst7998Bytes) {
  Search("key");
  ASSERT_EQ(Lines().size(), 1u);
  // A line of more than 9000 bytes keeps only 7998 of them.
  EXPECT_EQ(Lines()[0].size(), 7998u);
  EXPECT_EQ(Lines()[0].substr(0, 6), Sjis("■key "));
}

TEST_F(TestSearchTest, AFileIdWithoutPathEndsTheListing) {
  EXPECT_EQ(RunTestSearch(fixture.context, "apple").unread, std::nullopt)
      << "everything was listed";

  // An empty path for file id 1 stops the listing there. The lines of file 0 listed before it
  // remain, and the result names id 1.
  fixture.app().WriteString("FileID", "1", "");
  std::optional<query::UnreadSource> unread = RunTestSearch(fixture.context, "apple").unread;
  EXPECT_EQ(Lines(), (std::vector<std::string>{Sjis("■apple : りんご\n"), "* see apple\n"}));
  ASSERT_TRUE(unread.has_value());
  EXPECT_EQ(unread->file_id, 1);
  EXPECT_EQ(unread->path, "");

  // A source file that is gone does the same.
  fixture.app().WriteString("FileID", "0", source_a + ".GONE");
  unread = RunTestSearch(fixture.context, "apple").unread;
  EXPECT_TRUE(Lines().empty());
  ASSERT_TRUE(unread.has_value());
  EXPECT_EQ(unread->file_id, 0);
  EXPECT_EQ(unread->path, source_a + ".GONE");
}

TEST_F(TestSearchTest, MissesAndMissingFilesLeaveAnEmptyTextAndABeep) {
  // The first search fills the text, so the empty text after "apples" shows that a miss clears it.
  Search("apple");
  EXPECT_EQ(Search("apples"), std::vector<std::string>{"beep"});
  EXPECT_TRUE(Lines().empty());
  // No "$$TMP$$.Z": empty buckets have no letter index file.
  EXPECT_FALSE(fixture.Exists("idx/$$TMP$$.Z"));
  EXPECT_EQ(Search("zebra"), std::vector<std::string>{"beep"});
  EXPECT_TRUE(Lines().empty());
  // No index word is longer than 254 bytes.
  EXPECT_EQ(Search(std::string(1000, 'a')), std::vector<std::string>{"beep"});
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(fixture.context.busy(), 0);
  EXPECT_EQ(fixture.document.busy(), 0);
  // A letter file that does not exist in a readable index directory: the word is not found.
  EXPECT_EQ(RunTestSearch(fixture.context, "zebra").unreadable_index, std::nullopt);
}

// The window shows nothing when the index cannot be read; the result says why, for a front end
// that has to tell a script.
TEST_F(TestSearchTest, AnIndexThatCannotBeReadIsToldApartFromAWordNotFound) {
  // A directory in place of the letter file exists but cannot be opened, so the result gives the
  // open error rather than a miss.
  std::filesystem::create_directory(fixture.temp.path() / "idx" / "$$TMP$$.Z");  // unopenable
  TestSearchResult result = RunTestSearch(fixture.context, "zebra");
  EXPECT_EQ(result.unreadable_index, "cannot open " + idx + "$$TMP$$.Z: Is a directory");
  EXPECT_TRUE(Lines().empty());

  // An index directory that does not exist is reported as such, and the window shows no message
  // for it.
  const std::string missing = fixture.Folder("dic") + "MISSING\\";
  fixture.app().WriteString("Current", "IndexDir", missing);
  const std::size_t messages = fixture.ui.messages().size();
  result = RunTestSearch(fixture.context, "apple");
  EXPECT_EQ(result.unreadable_index, "the index directory " + missing + " does not exist");
  EXPECT_EQ(fixture.ui.messages().size(), messages) << "the window stays silent";
}

TEST_F(TestSearchTest, AKeywordBeginningWithALeadByteIsNotSearched) {
  Search("apple");
  // A leading lead byte ends the command before anything else: no event is recorded, and the
  // previous text stays.
  EXPECT_TRUE(Search(Sjis("りんご")).empty());
  EXPECT_EQ(Lines().size(), 3u);  // the previous result stays
}

TEST_F(TestSearchTest, AnIndexOfAnotherVersionShowsTheUnsupportedFormatMessage) {
  // Three bytes that are not an index of this version: the search warns, beeps and lists nothing.
  fixture.WriteFile("idx/$$TMP$$.A", std::string("\x03\x02"
                                                 "a",
                                                 3));
  EXPECT_EQ(Search("apple"),
            (std::vector<std::string>{
                Sjis("warning: このプログラムが対応していないインデックス形式です。"
                     "申し訳ありませんがもう一度インデックスファイルを作り直してくださいm(__)m"),
                "beep"}));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(TestSearchTest, ATruncatedIndexEndsTheCommandWithAFileError) {
  const std::string bytes = fixture.ReadFile("idx/$$TMP$$.A");
  // Half of a valid letter file makes reading fail with FileError, yet both busy counts are
  // cleared on the way out.
  fixture.WriteFile("idx/$$TMP$$.A", bytes.substr(0, bytes.size() / 2));
  EXPECT_THROW(RunTestSearch(fixture.context, "apple"), platform::FileError);
  EXPECT_EQ(fixture.context.busy(), 0);
  EXPECT_EQ(fixture.document.busy(), 0);
}

TEST(TestSearchIndexPathTest, TheKeywordsBucketChoosesTheFile) {
  // Letters choose their own bucket, digits and '-' share '_', half-width katakana goes to '#',
  // and a full-width character has no file.
  EXPECT_EQ(TestSearchIndexPath("C:\\IDX\\", "Apple"), "C:\\IDX\\$$TMP$$.A");
  EXPECT_EQ(TestSearchIndexPath("C:\\IDX\\", "3d"), "C:\\IDX\\$$TMP$$._");
  EXPECT_EQ(TestSearchIndexPath("C:\\IDX\\", "-ing"), "C:\\IDX\\$$TMP$$._");
  EXPECT_EQ(TestSearchIndexPath("", Sjis("ｱ")), "$$TMP$$.#");
  EXPECT_EQ(TestSearchIndexPath("C:\\IDX\\", Sjis("ア")), "");
}

}  // namespace
}  // namespace shell

/*
 * Checks WriteWordList, which gathers the words of the letter index files $$TMP$$.<c> in a
 * directory into wordlist.qvx. That file is a 2-byte little-endian count followed by
 * length-prefixed entries. The fixture writes letter files through CStringTreeIndex and
 * WriteIndexFile. It passes WriteWordList a directory prefix and its own index, which the call
 * empties only once a list is written. The tests cover bucket and file order, the count's wrap at
 * 65,536, the empty list, a truncated letter file and a list that cannot be created.
 */
#include "store/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "store/index_file_writer.h"
#include "store/letter_bucket.h"
#include "test_support/temp_directory.h"
#include "testing/index_file_bytes.h"

namespace store {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

// The entries of a word list file after its 2-byte count.
std::vector<std::string> Entries(const std::string& bytes) {
  std::vector<std::string> words;
  // Starts at 2 to skip the count; it reads a single length byte per entry, which fits every word
  // these tests write.
  for (std::size_t at = 2; at < bytes.size();) {
    const std::size_t length = static_cast<unsigned char>(bytes[at]);
    words.push_back(bytes.substr(at + 1, length));
    at += 1 + length;
  }
  return words;
}

class WordListTest : public ::testing::Test {
 protected:
  // Writes the letter index file of `bucket_character` holding `words`, inserted in order.
  void WriteLetterFile(char bucket_character, const std::vector<std::string>& words) {
    CStringTreeIndex index;
    for (const std::string& word : words) index.Insert(word, 0, 1, 1, 0);
    WriteIndexFile(index, dir_ / (std::string("$$TMP$$.") + bucket_character));
  }
  std::string WordListBytes() const { return ReadBytes(dir_ / "wordlist.qvx"); }

  TempDirectory dir_;
  // This is initialized after dir_ because dir_ is declared first; WriteWordList takes the prefix
  // with a trailing slash.
  std::string prefix_ = dir_.path().string() + "/";
  // Given to WriteWordList, which empties it only when a list is written.
  CStringTreeIndex index_;
};

TEST_F(WordListTest, WordsComeInBucketOrderAndFileOrder) {
  WriteLetterFile('Z', {"zoo"});
  WriteLetterFile('A', {"apple", "ant", "axe"});
  WriteLetterFile('_', {"3d"});
  // A $$TMP$$.B whose bytes WriteIndexFile did not write gives no words and no error.
  WriteBytes(dir_ / "$$TMP$$.B", "\x03 not this version");
  // A word that is only in the passed index does not reach the list, and the call then empties
  // that index.
  index_.Insert("reset afterwards", 0, 1, 1, 0);

  ASSERT_TRUE(WriteWordList(prefix_, index_));
  const std::string bytes = WordListBytes();
  // The count is 5, low byte first.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x05\x00", 2));
  // The buckets come out as '_', 'A', 'Z' whatever order the files were written in. Within 'A' the
  // words keep the letter file's order, with 'apple' before 'ant'.
  EXPECT_EQ(Entries(bytes), (std::vector<std::string>{"3d", "apple", "ant", "axe", "zoo"}));
  EXPECT_TRUE(index_.IsEmpty());

  // A second run writes the same list, each word once.
  ASSERT_TRUE(WriteWordList(prefix_, index_));
  // The list is built anew from the letter files, not added to the last one, and the now empty
  // index adds nothing.
  EXPECT_EQ(WordListBytes(), bytes);
}

TEST_F(WordListTest, TheCountIsTheNumberOfWordsModulo65536) {
  std::vector<std::string> words;
  for (int i = 0; i < 70'000; ++i) words.push_back("w" + std::to_string(i));
  WriteLetterFile('W', words);
  ASSERT_TRUE(WriteWordList(prefix_, index_));
  const std::string bytes = WordListBytes();
  // 70,000 - 65,536 = 4,464 = 0x1170, written low byte first.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x70\x11", 2));  // 4,464
  std::vector<std::string> entries = Entries(bytes);
  // Both sides are sorted, so this checks that every word appears once, not what order the words
  // are in.
  std::sort(entries.begin(), entries.end());
  std::sort(words.begin(), words.end());
  EXPECT_EQ(entries, words);
}

TEST_F(WordListTest, NoLetterFilesGiveTheTwoBytesOfAnEmptyList) {
  ASSERT_TRUE(WriteWordList(prefix_, index_));
  EXPECT_EQ(WordListBytes(), std::string("\0\0", 2));
}

TEST_F(WordListTest, ATruncatedLetterFileEndsItWithoutAWordList) {
  WriteLetterFile('A', {"apple", "ant"});
  const std::string bytes = ReadBytes(dir_ / "$$TMP$$.A");
  WriteBytes(dir_ / "$$TMP$$.A", bytes.substr(0, bytes.size() - 1));
  // The error comes out of WriteWordList, and no partial wordlist.qvx is left behind.
  EXPECT_THROW(WriteWordList(prefix_, index_), platform::EndOfFileError);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "wordlist.qvx"));
}

TEST_F(WordListTest, AListThatCannotBeCreatedIsPassedOverWithoutAnError) {
  WriteLetterFile('A', {"apple"});
  std::filesystem::create_directory(dir_ / "wordlist.qvx");  // in the way of the file
  EXPECT_FALSE(WriteWordList(prefix_, index_));
  // Only $$TMP$$.A and the blocking directory remain, so the failed write leaves no other file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2);

  index_.Insert("kept", 0, 1, 1, 0);
  // A prefix into a folder that does not exist also gives false without throwing.
  EXPECT_FALSE(WriteWordList(prefix_ + "no-such-folder/", index_));
  EXPECT_FALSE(index_.IsEmpty());  // reset only once a list is written
}

}  // namespace
}  // namespace store

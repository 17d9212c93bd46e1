/*
 * Checks WordListReader on word list files, both those written by WordListFileWriter and those
 * built byte by byte. A file is a 2-byte little-endian count followed by entries, each a length
 * and then the word's bytes. Each test writes a file into a fresh temporary directory, opens it as
 * a platform::File through its program-side path, and drains the reader with Next until it returns
 * false. OnlyBucket narrows the reader to one letter bucket and SkipWordsWithout to words holding
 * given bytes, both before the first Next. The last test checks CheckWordList against the
 * modification times of the letter files beside the list.
 */
#include "store/word_list_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/host_path.h"
#include "store/word_list.h"
#include "test_support/temp_directory.h"
#include "testing/index_file_bytes.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

// Every word of the list file `bytes`, through the reader.
std::vector<std::string> ReadAll(const TempDirectory& dir, const std::string& bytes) {
  // Every call overwrites the same file name, so one TempDirectory serves any number of calls.
  const std::string path = dir / "wordlist.qvx";
  WriteBytes(path, bytes);
  platform::File file = platform::File::OpenForReading(platform::ProgramPathOfHost(path));
  WordListReader reader(file);
  std::vector<std::string> words;
  std::string_view word;
  while (reader.Next(word)) words.emplace_back(word);
  return words;
}

TEST(WordListReaderTest, ReadsEveryWordToTheEndOfTheFileWhateverTheCountSays) {
  TempDirectory dir;
  // 70,000 words, as the writer writes them: the count holds 70,000 - 65,536 = 4,464.
  std::vector<std::string> written;
  {
    // The writer takes the directory in program-path form with a trailing backslash, not the host
    // path.
    WordListFileWriter writer(platform::ProgramPathOfHost(dir.path().string()) + "\\");
    for (int i = 0; i < 70000; ++i) {
      // Word i is 'w', then i, then (i mod 240) x's. For example, word 241 is 'w241x', and the
      // longest is 'w69999' plus 239 x's, which is 245 bytes, so every entry here has a one-byte
      // length.
      written.push_back("w" + std::to_string(i) +
                        std::string(static_cast<std::size_t>(i % 240), 'x'));
      writer.Add(written.back());
    }
    ASSERT_TRUE(writer.Commit());
  }
  platform::File file =
      platform::File::OpenForReading(platform::ProgramPathOfHost(dir / "wordlist.qvx"));
  WordListReader reader(file);
  // stored_count is the raw header: 70,000 mod 65,536 = 4,464, far fewer than the words that
  // follow.
  EXPECT_EQ(reader.stored_count(), 4464);
  std::vector<std::string> read;
  std::string_view word;
  while (reader.Next(word)) read.emplace_back(word);
  // All 70,000 come back in writing order, so the reader stops at the end of the file and not
  // after stored_count words.
  EXPECT_EQ(read, written);

  // Only the words that hold some bytes, against a plain filter; the list is read through a
  // buffer far smaller than the file, and some bytes span a length byte and the next word.
  for (const std::string needle :
       {"x", "9x", "99", "w1234", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxw", "\x05w", "xw"}) {
    SCOPED_TRACE(needle);
    // Each needle gets a fresh file and reader, because a reader that has ended stays ended.
    platform::File again =
        platform::File::OpenForReading(platform::ProgramPathOfHost(dir / "wordlist.qvx"));
    WordListReader filtered(again);
    // Some needles match the raw file only where a length byte touches word bytes. Word 116 is 120
    // bytes long, so its length byte is 0x78 ('x'), which sits between word 115's last 'x' and its
    // own 'w' and gives 'xw'. No word holds such a needle, so a match like this must not keep a
    // word.
    filtered.SkipWordsWithout(needle);
    std::vector<std::string> kept;
    while (filtered.Next(word)) kept.emplace_back(word);
    std::vector<std::string> want;
    // The expected words come from a plain substring search over each written word, with no file
    // bytes involved.
    for (const std::string& each : written) {
      if (each.find(needle) != std::string::npos) want.push_back(each);
    }
    EXPECT_EQ(kept, want);
  }
}

TEST(WordListReaderTest, ReadsOneBucketAloneWithOrWithoutBytesItsWordsMustHold) {
  TempDirectory dir;
  // Buckets in order, as the writer writes them: '_', then 'A'...'Z', then '#'.
  const std::string long_word(300, 'z');  // read through the 16-bit length
  // The count is 11, one for each entry below: eight short words, the 300-byte word and two
  // non-ASCII words.
  std::string bytes("\x0B\x00", 2);
  for (const std::string word : {"3d", "-ing", "apple", "Ant", "axe", "banana", "bean", "zoo"}) {
    // Each entry has a one-byte length, so 'apple' is 0x05 followed by its five bytes.
    bytes += static_cast<char>(word.size()) + word;
  }
  // 0xFF, then 300 as 16 bits, low byte first (0x2C 0x01).
  bytes += std::string("\xFF\x2C\x01", 3) + long_word;
  // Two entries after the 'Z' words: the 2-byte word 0x83 0x41 and the 1-byte word 0xB1.
  bytes += std::string("\x02\x83\x41\x01\xB1", 5);
  const std::string path = dir / "wordlist.qvx";
  WriteBytes(path, bytes);
  const struct {
    int bucket;
    std::string needle;
    std::vector<std::string> words;
  } cases[] = {
      {0, "", {"3d", "-ing"}},
      {1, "", {"apple", "Ant", "axe"}},
      {1, "p", {"apple"}},
      {2, "na", {"banana"}},
      {3, "", {}},
      {26, "", {"zoo", long_word}},
      {26, "zz", {long_word}},
      {27, "", {"\x83\x41", "\xB1"}},
  };
  // The cases use these bucket numbers: 0 for words such as '3d' and '-ing', 1 to 26 for words
  // starting with 'A' to 'Z' in either case ('Ant' is in 1), and 27 for words starting above
  // ASCII. Bucket 3 holds no word and reads none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bucket);
    platform::File file = platform::File::OpenForReading(platform::ProgramPathOfHost(path));
    WordListReader reader(file);
    reader.OnlyBucket(c.bucket);
    // The needle narrows the words within the bucket: 'na' keeps 'banana' and drops 'bean'.
    if (!c.needle.empty()) reader.SkipWordsWithout(c.needle);
    std::vector<std::string> read;
    std::string_view word;
    while (reader.Next(word)) read.emplace_back(word);
    EXPECT_EQ(read, c.words);
    EXPECT_FALSE(reader.Next(word));  // it stays ended
  }
}

TEST(WordListReaderTest, ReadsEveryLengthEncodingOfTheStringFormat) {
  TempDirectory dir;
  const std::string long16(300, 'm');
  const std::string long32(70000, 'n');
  // The count is 4, and four entries follow, one for each length encoding.
  std::string bytes("\x04\x00", 2);
  bytes += std::string("\x00", 1);  // an empty word
  bytes +=
      "\x02"
      "ab";                                                          // one byte
  bytes += std::string("\xFF\x2C\x01", 3) + long16;                  // 0xFF, 16 bits: 300
  // 70,000 is 0x00011170, written low byte first after the 0xFF and 0xFFFF markers.
  bytes += std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7) + long32;  // 0xFF 0xFFFF, 32 bits
  EXPECT_EQ(ReadAll(dir, bytes), (std::vector<std::string>{"", "ab", long16, long32}));
  // A count of zero with no entries gives no words.
  EXPECT_EQ(ReadAll(dir, std::string("\x00\x00", 2)), std::vector<std::string>{});
}

TEST(WordListReaderTest, AFileThatEndsInsideAnEntryOrItsCountIsAnError) {
  TempDirectory dir;
  // Each file stops early: inside the 2-byte count (0 and 1 bytes), inside a word (length 5 with 3
  // bytes left), inside a 16-bit length, and inside a 32-bit length.
  for (const std::string& bytes :
       {std::string(""), std::string("\x01", 1),
        std::string("\x01\x00\x05"
                    "abc",
                    6),
        std::string("\x01\x00\xFF\x2C", 4), std::string("\x01\x00\xFF\xFF\xFF\x01", 6)}) {
    SCOPED_TRACE(bytes.size());
    // The error comes out of ReadAll, whether the reader's constructor or Next throws it.
    EXPECT_THROW(ReadAll(dir, bytes), platform::EndOfFileError);
  }
}

TEST(WordListReaderTest, TheListIsCurrentUnlessMissingOrOlderThanALetterFile) {
  TempDirectory dir;
  // CheckWordList takes the directory in program-path form with a trailing backslash.
  const std::string directory = platform::ProgramPathOfHost(dir.path().string()) + "\\";
  EXPECT_EQ(CheckWordList(directory), WordListState::kMissing);
  WriteBytes(dir / "$$TMP$$.A", "\x04");
  WriteBytes(dir / "$$TMP$$.#", "\x04");
  WriteBytes(dir / "wordlist.qvx", std::string("\0\0", 2));
  // Times are set relative to the list's own time, so the results do not depend on the clock or on
  // the order of the writes.
  const auto now = fs::last_write_time(dir.path() / "wordlist.qvx");
  fs::last_write_time(dir.path() / "$$TMP$$.A", now - std::chrono::seconds(5));
  fs::last_write_time(dir.path() / "$$TMP$$.#", now);
  // A letter file with exactly the list's time still leaves the list current, even though the
  // other letter file is older.
  EXPECT_EQ(CheckWordList(directory), WordListState::kCurrent);
  // One letter file newer by a millisecond is enough for kOlderThanIndex, even though $$TMP$$.A is
  // older than the list.
  fs::last_write_time(dir.path() / "$$TMP$$.#", now + std::chrono::milliseconds(1));
  EXPECT_EQ(CheckWordList(directory), WordListState::kOlderThanIndex);
  fs::remove(dir.path() / "wordlist.qvx");
  // A directory with the list's name counts as missing, not as a list.
  fs::create_directory(dir.path() / "wordlist.qvx");
  EXPECT_EQ(CheckWordList(directory), WordListState::kMissing);
}

}  // namespace
}  // namespace store

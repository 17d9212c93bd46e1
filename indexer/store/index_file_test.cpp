// The index file format: the writer's bytes and the one reader of the record grammar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/message_pump.h"
#include "store/index_file_reader.h"
#include "store/index_file_writer.h"
#include "store/index_format_error.h"
#include "store/index_tree.h"
#include "store/word_order.h"
#include "test_support/temp_directory.h"
#include "testing/index_file_bytes.h"

namespace store {
namespace {

using testing_support::CountingPump;
using testing_support::IndexFileBytes;
using testing_support::Int32Bytes;
using testing_support::ReadBytes;
using testing_support::ReadRecords;
using testing_support::Record;
using testing_support::RecordHeadBytes;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

// Turns pairs of hex digits into bytes and skips spaces and newlines; each byte must be written as
// exactly two digits.
std::string Hex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ' || hex[i] == '\n') {
      ++i;
      continue;
    }
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    i += 2;
  }
  return bytes;
}

// Each one-letter record head with one occurrence is 1 + 2 + 4 + 11 + 4 = 22 bytes; three of them
// plus the version byte make 67, and six flag bytes make 73. b is the root: its lesser flag 01,
// then a, then its greater flag 01, then c.
TEST(IndexFileTest, ThreeWordTreeIsThe73BytesOfTheFormat) {
  CStringTreeIndex index;
  // As the expected bytes show, the arguments are the word, the entry type, the offset, the line
  // number and the file ID.
  index.Insert("b", 1, 0x10, 2, 3);
  index.Insert("a", 1, 0x20, 5, 3);
  index.Insert("c", 2, 0x30, 7, 3);
  const std::string expected = Hex(R"(
      04
      02 62 00  01 00 00 00  10 00 00 00 02 00 00 00 03 00 01  FF FF FF FF
      01
        02 61 00  01 00 00 00  20 00 00 00 05 00 00 00 03 00 01  FF FF FF FF  00  00
      01
        02 63 00  01 00 00 00  30 00 00 00 07 00 00 00 03 00 02  FF FF FF FF  00  00)");
  ASSERT_EQ(expected.size(), 73u);
  EXPECT_EQ(IndexFileBytes(index), expected);
}

TEST(IndexFileTest, OneWordIndexIs25Bytes) {
  CStringTreeIndex index;
  index.Insert("a", 0, 7, 1, 0);
  // 1 version byte + 22 bytes of record head + 2 zero flags = 25 bytes.
  EXPECT_EQ(IndexFileBytes(index),
            Hex("04 02 61 00 01 00 00 00 07 00 00 00 01 00 00 00 00 00 00 FF FF FF FF 00 00"));
}

TEST(IndexFileTest, AGreaterChainIsRecordZeroOneUpToTwoZeros) {
  CStringTreeIndex index;
  for (const char* word : {"a", "b", "c"}) index.Insert(word, 0, 1, 1, 0);
  const Occurrence one{1, 1, 0, 0};
  // Each record's lesser flag is 0 and its greater flag is 1; only the last record ends with two
  // zeros, since no ancestor is waiting for a greater flag.
  EXPECT_EQ(IndexFileBytes(index), "\x04" + RecordHeadBytes("a", {one}) + std::string("\0\1", 2) +
                                       RecordHeadBytes("b", {one}) + std::string("\0\1", 2) +
                                       RecordHeadBytes("c", {one}) + std::string("\0\0", 2));
}

TEST(IndexFileTest, ALongestWordOf254BytesHasTheLengthByteFF) {
  CStringTreeIndex index;
  const std::string word(254, 'w');
  index.Insert(word, 0, 1, 1, 0);
  const std::string bytes = IndexFileBytes(index);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFF);
  // 1 version byte + 1 length byte + 254 word bytes and the NUL + count + one occurrence +
  // terminator + two flags = 278 bytes.
  EXPECT_EQ(bytes.size(), 1 + 1 + 255 + 4 + 11 + 4 + 2u);
}

// Trees that the format cannot hold are refused before any finished file exists, and an older
// file of the name is left as it was.
TEST(IndexFileTest, TheWriterRefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* name;
    std::string word;
    std::int32_t offset;
  };
  const Case cases[] = {
      {"word of 255 bytes", std::string(255, 'w'), 1},
      {"offset -1", "word", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    const std::string path = dir / "$$TMP$$.W";
    WriteBytes(path, "old");
    CStringTreeIndex index;
    // "a" is inserted first so the index is never empty, and the bad record is refused only after
    // the root has been encoded; the old file must still survive.
    index.Insert("a", 0, 1, 1, 0);
    index.Insert(c.word, 0, c.offset, 1, 0);
    EXPECT_THROW(WriteIndexFile(index, path), IndexFormatError);
    EXPECT_EQ(ReadBytes(path), "old");
    // Exactly one entry remains, the old file, so no replacement is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
  TempDirectory dir;
  CStringTreeIndex empty;
  // An empty index is refused before anything is created, so the directory stays empty.
  EXPECT_THROW(WriteIndexFile(empty, dir / "empty"), IndexFormatError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(IndexFileTest, AFileThatCannotBeCreatedIsAFileError) {
  CStringTreeIndex index;
  index.Insert("a", 0, 1, 1, 0);
  TempDirectory dir;
  // The missing folder makes creation fail, which is a FileError rather than an IndexFormatError.
  EXPECT_THROW(WriteIndexFile(index, dir / "no-such-folder/index"), platform::FileError);
}

TEST(IndexFileTest, ReadingGivesTheRecordsInPreOrderWithAllOccurrences) {
  CStringTreeIndex index;
  std::mt19937 random(7);
  // 2000 insertions into 500 possible words give many nodes with several occurrences each. The
  // fixed seed keeps the test repeatable.
  for (int i = 0; i < 2000; ++i) {
    const std::string word = "w" + std::to_string(random() % 500);
    index.Insert(word, static_cast<std::uint8_t>(i % 5), i / 2, i,
                 static_cast<std::int16_t>(i % 7));
  }
  // The expected records: the tree's own pre-order.
  std::vector<Record> expected;
  // The greater child is pushed before the lesser one, so the lesser one is popped first: node,
  // lesser subtree, greater subtree.
  std::vector<CINode> stack{index.root()};
  while (!stack.empty()) {
    const CINode node = stack.back();
    stack.pop_back();
    expected.push_back(Record{std::string(node->word()),
                              {node->occurrences().begin(), node->occurrences().end()}});
    if (node->greater()) stack.push_back(node->greater());
    if (node->lesser()) stack.push_back(node->lesser());
  }

  TempDirectory dir;
  WriteIndexFile(index, dir / "index");
  EXPECT_EQ(ReadRecords(dir / "index"), expected);
}

TEST(IndexFileTest, TheChildFlagsTellWhereEachRecordHangsSoThatTheWordOrderFollows) {
  // A random tree, a greater chain, a lesser chain and a single word: the in-order walk made
  // from what the reader tells of each record gives the words sorted.
  std::mt19937 random(11);
  std::vector<std::string> shuffled;
  for (int i = 0; i < 3000; ++i) shuffled.push_back("w" + std::to_string(random() % 1500));
  std::vector<std::string> ascending;
  for (int i = 0; i < 300; ++i) ascending.push_back(std::to_string(1000 + i));
  const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  for (const std::vector<std::string>& words :
       {shuffled, ascending, descending, std::vector<std::string>{"one"}}) {
    CStringTreeIndex index;
    for (const std::string& word : words) index.Insert(word, 0, 1, 1, 0);
    TempDirectory dir;
    WriteIndexFile(index, dir / "index");

    platform::File file = platform::File::OpenForReading(dir / "index");
    IndexFileReader reader(file);
    std::vector<std::string> preorder;
    std::vector<std::size_t> open;  // records whose lesser subtree is being read
    std::vector<std::string> in_order;
    while (reader.NextRecord()) {
      if (!preorder.empty()) {
        // A lesser child means the previous record is now open: its word comes after the whole
        // subtree that has just begun.
        if (reader.is_lesser_child()) {
          open.push_back(preorder.size() - 1);
        } else {
          // A greater child closes the previous record, which comes next in word order, and then
          // each ancestor whose lesser subtree ended, innermost first.
          in_order.push_back(preorder.back());
          for (std::uint64_t n = reader.subtrees_ended(); n > 0; --n) {
            ASSERT_FALSE(open.empty());
            in_order.push_back(preorder[open.back()]);
            open.pop_back();
          }
        }
      } else {
        EXPECT_FALSE(reader.is_lesser_child());
        EXPECT_EQ(reader.subtrees_ended(), 0u);
      }
      preorder.emplace_back(reader.word());
    }
    // After the last record, that record and then every ancestor still open complete the order.
    // The descending chain leaves 299 of them open until here.
    in_order.push_back(preorder.back());
    for (; !open.empty(); open.pop_back()) in_order.push_back(preorder[open.back()]);

    // The tree keeps each word once, so the sorted pre-order words are exactly what the in-order
    // walk must give.
    std::vector<std::string> sorted = preorder;
    std::sort(sorted.begin(), sorted.end(), WordLess());
    EXPECT_EQ(in_order, sorted) << words.size() << " words";
  }
}

TEST(IndexFileTest, OnlyVersion4IsReadAndNothingFollowsAnotherFirstByte) {
  TempDirectory dir;
  for (int version : {0x00, 0x03, 0x05, 0xFF}) {
    const std::string path = dir / "index";
    WriteBytes(path, std::string(1, static_cast<char>(version)) + RecordHeadBytes("a", {}) +
                         std::string("\0\0", 2));
    platform::File file = platform::File::OpenForReading(path);
    IndexFileReader reader(file);
    EXPECT_FALSE(reader.ReadVersion()) << version;
    EXPECT_FALSE(reader.NextRecord());
    // Only the version byte was consumed; the rest of the file is never read.
    EXPECT_EQ(reader.position(), 1u);
  }
  const std::string path = dir / "empty";
  WriteBytes(path, "");
  platform::File file = platform::File::OpenForReading(path);
  IndexFileReader reader(file);
  EXPECT_THROW(reader.ReadVersion(), platform::EndOfFileError);
}

TEST(IndexFileTest, AFileEndingAnywhereInsideTheTreeIsAnEndOfFileError) {
  CStringTreeIndex index;
  for (const char* word : {"m", "c", "x", "a", "e", "z"}) index.Insert(word, 0, 5, 1, 0);
  // A second occurrence for "e" lengthens one occurrence list, so cuts also fall inside a longer
  // list.
  index.Insert("e", 0, 6, 2, 1);
  const std::string bytes = IndexFileBytes(index);
  TempDirectory dir;
  const std::string path = dir / "index";
  // Every cut from 1 byte to one byte short of the whole file leaves the version byte and must end
  // in EndOfFileError, never in a shorter result.
  for (std::size_t size = 1; size < bytes.size(); ++size) {
    WriteBytes(path, bytes.substr(0, size));
    EXPECT_THROW(ReadRecords(path), platform::EndOfFileError) << "cut after " << size;
  }
  // Bytes after the root's last greater flag are ignored.
  WriteBytes(path, bytes + "trailing bytes are not read");
  EXPECT_EQ(ReadRecords(path).size(), 6u);
}

TEST(IndexFileTest, HostileRecordsAreRefusedOrReadWithoutTrustingTheirCounts) {
  const Occurrence one{1, 2, 3, 4};
  const std::string leaf_flags("\0\0", 2);
  struct Case {
    const char* name;
    std::string bytes;
    bool malformed;
    std::size_t records;
  };
  // Each malformed case is refused at byte 1; the count cases show that the number of occurrences
  // comes from the terminator, not from the count; flag bytes 0x07 and 0xFF both announce
  // children; a length byte of 1 gives the empty word.
  const Case cases[] = {
      {"word length 0", "\x04" + std::string(1, '\0') + Int32Bytes(0) + Int32Bytes(-1) + leaf_flags,
       true, 0},
      {"word without its NUL", "\x04\x02\x61\x62" + Int32Bytes(0) + Int32Bytes(-1) + leaf_flags,
       true, 0},
      {"NUL inside the word",
       "\x04\x03" + std::string("a\0b", 3) + Int32Bytes(0) + Int32Bytes(-1) + leaf_flags, true, 0},
      {"a count of 2,147,483,647 for one occurrence",
       "\x04" + RecordHeadBytes("a", {one}, 0x7fffffff) + leaf_flags, false, 1},
      {"a negative count", "\x04" + RecordHeadBytes("a", {one, one}, -5) + leaf_flags, false, 1},
      {"child flags other than 1 announce children",
       "\x04" + RecordHeadBytes("b", {one}) + "\x07" + RecordHeadBytes("a", {one}) + leaf_flags +
           "\xff" + RecordHeadBytes("c", {one}) + leaf_flags,
       false, 3},
      {"the empty word", "\x04" + RecordHeadBytes("", {one}) + leaf_flags, false, 1},
  };
  TempDirectory dir;
  const std::string path = dir / "index";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, c.bytes);
    if (c.malformed) {
      try {
        ReadRecords(path);
        ADD_FAILURE() << "no error";
      } catch (const IndexFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("malformed index record at byte 1"),
                  std::string::npos)
            << error.what();
        EXPECT_EQ(error.path(), path);
      }
    } else {
      EXPECT_EQ(ReadRecords(path).size(), c.records);
    }
  }
}

TEST(IndexFileTest, AMillionNestedChildFlagsCostNeitherStackNorMemory) {
  // A chain of a million lesser children whose file ends before any subtree is closed: every
  // record is read, then the missing flags make it an end-of-file error.
  const std::string record = RecordHeadBytes("x", {}) + "\x01";
  std::string bytes = "\x04";
  bytes.reserve(1 + record.size() * 1'000'000);
  for (int i = 0; i < 1'000'000; ++i) bytes += record;
  TempDirectory dir;
  const std::string path = dir / "index";
  WriteBytes(path, bytes);

  platform::File file = platform::File::OpenForReading(path);
  IndexFileReader reader(file);
  ASSERT_TRUE(reader.ReadVersion());
  long records = 0;
  try {
    while (reader.NextRecord()) ++records;
    ADD_FAILURE() << "no error";
  } catch (const platform::EndOfFileError&) {
  }
  EXPECT_EQ(records, 1'000'000);
}

TEST(IndexFileTest, WritingAndReadingRunTheMessagePumpStep) {
  CStringTreeIndex index;
  for (const char* word : {"m", "c", "x", "a", "e"}) index.Insert(word, 0, 1, 1, 0);
  TempDirectory dir;
  CountingPump pump;
  platform::ScopedMessagePump installed(&pump);
  WriteIndexFile(index, dir / "index");
  // The tree is m, with c (which has a and e) as its lesser child and x as its greater child: m
  // has two child flags of 1 and c has two, giving four.
  EXPECT_EQ(pump.steps, 4);  // one per child flag of 1
  pump.steps = 0;
  ReadRecords(dir / "index");
  EXPECT_EQ(pump.steps, 5);  // one per record
}

}  // namespace
}  // namespace store

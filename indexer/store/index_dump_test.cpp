/*
 * Checks the text dump of index files. DumpNode is fed by an IndexFileReader whose version byte
 * has already been read. It prints each record as a separator line, a "Word : " line, and then its
 * line numbers under a "[[ name ]]" heading for each run of equal file IDs, with names taken from
 * the callback. Lines end in CRLF and numbers wrap before column 78. DumpIndexFiles writes one
 * DUMP file per letter bucket, from the $$TMP$$ file of that bucket, and stops at the first file
 * that ends too early.
 */
#include "store/index_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_error.h"
#include "store/index_file_reader.h"
#include "store/index_file_writer.h"
#include "store/index_tree.h"
#include "store/letter_bucket.h"
#include "test_support/temp_directory.h"

namespace store {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

// Names only file IDs 3 and 5, so every other ID exercises the heading of a file with an empty
// name.
std::string NameOf(int file_id) {
  if (file_id == 3) return "N3";
  if (file_id == 5) return "N5";
  return "";  // not in the table
}

class IndexDumpTest : public ::testing::Test {
 protected:
  // The dump text of an index file holding `index`.
  std::string DumpOf(const CStringTreeIndex& index) {
    // Writes the tree, reads its version byte, and dumps the root record's subtree. ReadVersion
    // must come first because DumpNode starts at the records.
    const std::string input = dir_ / "index";
    const std::string output = dir_ / "dump";
    WriteIndexFile(index, input);
    platform::File in_file = platform::File::OpenForReading(input);
    IndexFileReader reader(in_file);
    EXPECT_TRUE(reader.ReadVersion());
    platform::File out_file = platform::File::Create(output);
    platform::ArchiveWriter out(out_file);
    DumpNode(reader, out, NameOf);
    // The archive is flushed before the file is closed, so every byte of the dump is on disk
    // before ReadBytes reads it back.
    out.Flush();
    out_file.Close();
    return ReadBytes(output);
  }

  TempDirectory dir_;
};

TEST_F(IndexDumpTest, ANodeShowsItsLineNumbersUnderAHeadingPerRunOfFileIds) {
  CStringTreeIndex index;
  index.Insert("abc", 0, 1, 10, 3);
  index.Insert("abc", 0, 2, 25, 3);
  index.Insert("abc", 0, 3, 7, 5);
  index.Insert("abc", 0, 4, 8, 3);  // back to file 3: a third heading
  index.Insert("a", 0, 5, 1, 9);    // a file ID with no name
  // "abc" comes first because it is the root; "a", inserted later, is its lesser child and comes
  // next in pre-order. Headings follow runs in insertion order (3, 5, 3), not one heading per
  // distinct file ID.
  EXPECT_EQ(DumpOf(index),
            "==========================\r\n"
            "Word : abc\r\n"
            "[[ N3 ]]\r\n"
            "10 25 \r\n"
            "[[ N5 ]]\r\n"
            "7 \r\n"
            "[[ N3 ]]\r\n"
            "8 \r\n"
            "==========================\r\n"
            "Word : a\r\n"
            "[[  ]]\r\n"
            "1 \r\n");
}

TEST_F(IndexDumpTest, NumbersWrapBeforeTheyWouldPassColumn78) {
  CStringTreeIndex index;
  // Thirteen numbers of six bytes ("10000 ") fill exactly 78 columns; the fourteenth wraps.
  for (int i = 0; i < 14; ++i) index.Insert("w", 0, i, 10000 + i, 3);
  index.Insert("w", 0, 100, -1, 3);  // "%lu" of -1
  std::string numbers;
  for (int i = 0; i < 13; ++i) numbers += std::to_string(10000 + i) + " ";
  // 13 numbers × 6 bytes = 78 columns, so the line is full and 10013 must start a new one.
  ASSERT_EQ(numbers.size(), 78u);
  // The -1 line number is printed as 4294967295, its unsigned 32-bit form, after 10013 on the
  // wrapped line.
  EXPECT_EQ(DumpOf(index), "==========================\r\nWord : w\r\n[[ N3 ]]\r\n" + numbers +
                               "\r\n10013 4294967295 \r\n");
}

TEST_F(IndexDumpTest, TheDumpCommandWritesOneFilePerBucketAndGoesOnPastMissingOnes) {
  const std::string prefix = dir_.path().string() + "/";
  CStringTreeIndex index;
  index.Insert("apple", 0, 1, 4, 3);
  WriteIndexFile(index, prefix + "$$TMP$$.A");
  // Bucket B holds a file whose first byte is 3, not version 4, so its dump must come out empty
  // rather than fail.
  WriteBytes(prefix + "$$TMP$$.B", "\x03 another version");
  // An existing DUMP.C is overwritten: its dump is empty because there is no $$TMP$$.C.
  WriteBytes(prefix + "DUMP.C", "stale");

  DumpIndexFiles(prefix, NameOf);
  for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
    const std::string dump = prefix + "DUMP." + LetterBucketCharacter(bucket);
    ASSERT_TRUE(std::filesystem::exists(dump)) << dump;
    // Bucket 1 is the one that holds "apple"; its exact text is checked after the loop.
    if (bucket != 1) {
      EXPECT_EQ(ReadBytes(dump), "") << dump;
    }
  }
  EXPECT_EQ(ReadBytes(prefix + "DUMP.A"),
            "==========================\r\nWord : apple\r\n[[ N3 ]]\r\n4 \r\n");
}

TEST_F(IndexDumpTest, ATruncatedLetterFileEndsTheDumpAtItsBucket) {
  const std::string prefix = dir_.path().string() + "/";
  CStringTreeIndex index;
  index.Insert("apple", 0, 1, 4, 3);
  WriteIndexFile(index, prefix + "$$TMP$$.A");
  // Reset empties the tree, so the C file holds only "cat" and not "apple" as well.
  index.Reset();
  index.Insert("cat", 0, 1, 4, 3);
  WriteIndexFile(index, prefix + "$$TMP$$.C");
  const std::string bytes = ReadBytes(prefix + "$$TMP$$.C");
  // Dropping the last byte removes the root's final greater flag, so the reader reaches the end of
  // the file while it is still inside the tree.
  WriteBytes(prefix + "$$TMP$$.C", bytes.substr(0, bytes.size() - 1));

  EXPECT_THROW(DumpIndexFiles(prefix, NameOf), platform::EndOfFileError);
  // B comes before C and its dump is already in place; C has no finished dump, and D is never
  // reached because the error stops the run.
  EXPECT_TRUE(std::filesystem::exists(prefix + "DUMP.B"));
  EXPECT_FALSE(std::filesystem::exists(prefix + "DUMP.C"));
  EXPECT_FALSE(std::filesystem::exists(prefix + "DUMP.D"));
  std::vector<std::string> hidden;
  // Looks for names that begin with a dot: none may remain after the failed bucket.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    if (entry.path().filename().string()[0] == '.') hidden.push_back(entry.path().string());
  }
  EXPECT_EQ(hidden, std::vector<std::string>{});  // no temporary left behind
}

}  // namespace
}  // namespace store

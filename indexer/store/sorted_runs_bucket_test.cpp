#include "store/sorted_runs_bucket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/archive.h"
#include "platform/file.h"
#include "store/index_file_writer.h"
#include "store/index_format.h"
#include "store/index_tree.h"
#include "store/spill_format.h"
#include "store/word_order.h"
#include "test_support/temp_directory.h"
#include "testing/index_file_bytes.h"

namespace store {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

// The spill records of one partial file's tree in word order, each with its pre-order number.
std::vector<std::string> RunOf(const CStringTreeIndex& tree) {
  std::vector<std::pair<CINode, std::uint32_t>> numbered;  // in pre-order
  std::vector<CINode> stack{tree.root()};
  while (!stack.empty()) {
    const CINode node = stack.back();
    stack.pop_back();
    numbered.emplace_back(node, static_cast<std::uint32_t>(numbered.size()));
    if (node->greater()) stack.push_back(node->greater());
    if (node->lesser()) stack.push_back(node->lesser());
  }
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) {
    return CompareWords(a.first->word(), b.first->word()) < 0;
  });
  std::vector<std::string> run;
  for (const auto& [node, preorder] : numbered) {
    const std::string occurrences = node->occurrences().records();
    std::string record(SpillRecordSize(node->word().size(), occurrences.size()), '\0');
    EncodeSpillRecord(preorder, node->word(), occurrences, record.data());
    run.push_back(std::move(record));
  }
  return run;
}

std::vector<std::string> PreOrderWords(const CStringTreeIndex& tree) {
  std::vector<std::string> words;
  std::vector<CINode> stack{tree.root()};
  while (!stack.empty()) {
    const CINode node = stack.back();
    stack.pop_back();
    words.emplace_back(node->word());
    if (node->greater()) stack.push_back(node->greater());
    if (node->lesser()) stack.push_back(node->lesser());
  }
  return words;
}

// The runs as consolidation has them: one after another in the spill file `spill` (read back
// through `file`, which the runs point to).
std::vector<SpillRun> RunsOf(const std::vector<std::vector<std::string>>& runs,
                             const std::filesystem::path& spill,
                             std::optional<platform::File>& file) {
  std::vector<SpillRun> result;
  std::string bytes;
  for (const std::vector<std::string>& run : runs) {
    result.push_back(SpillRun{nullptr, bytes.size(), run.size()});
    for (const std::string& record : run) bytes += record;
  }
  WriteBytes(spill, bytes);
  file.emplace(platform::File::OpenForReading(spill.string()));
  for (SpillRun& run : result) run.file = &*file;
  return result;
}

// Inserts the records of `run`, the run of `tree`, into `index` in the tree's pre-order: what
// consolidation through a tree does with one partial file.
void InsertInFileOrder(const CStringTreeIndex& tree, const std::vector<std::string>& run,
                       CStringTreeIndex& index) {
  std::unordered_map<std::string_view, const std::string*> by_word;
  for (const std::string& record : run) by_word[SpillRecordWord(record.data())] = &record;
  for (const std::string& word : PreOrderWords(tree)) {
    const std::string& record = *by_word.at(word);
    ASSERT_NE(index.InsertRecords(word, DecodeSpillRecord(record.data()).occurrences), nullptr);
  }
}

TEST(SortedRunsBucketTest, MergedRunsGiveTheFileAndWordsOfInsertingThePartialFilesInOrder) {
  // Partial files over a small vocabulary in two spellings, so that runs share words; pairs of
  // files share a file ID and offsets repeat, so that the duplicate rule meets the boundary
  // between two files' records; one file has no words of the bucket. Odd and even numbers of
  // runs take every path of the pairwise merge.
  std::mt19937 random(12);
  std::vector<std::string> vocabulary;
  for (int i = 0; i < 300; ++i) {
    // Short words, and words of seven to eleven bytes that share their first six or eight.
    std::string word(1, "kK"[random() % 2]);
    if (i % 3 == 0) word += i % 2 == 0 ? "aBcaB" : "aBcaBcA";
    for (int n = static_cast<int>(random() % 4); n >= 0; --n) word += "aBc\x83"[random() % 4];
    vocabulary.push_back(word);
  }
  for (const int files : {1, 2, 3, 6, 17}) {
    SCOPED_TRACE(files);
    std::vector<std::vector<std::string>> runs;
    CStringTreeIndex expected;
    for (int file = 0; file < files; ++file) {
      CStringTreeIndex tree;
      if (file != 1) {
        std::int32_t offset = 100;
        for (int i = 0; i < 400; ++i) {
          offset += static_cast<std::int32_t>(random() % 3) * 10;
          tree.Insert(vocabulary[random() % vocabulary.size()], static_cast<std::uint8_t>(i % 5),
                      offset, i, static_cast<std::int16_t>(file / 2));
        }
      }
      runs.push_back(tree.IsEmpty() ? std::vector<std::string>{} : RunOf(tree));
      // The reference: each file's records inserted in its pre-order.
      if (!tree.IsEmpty()) InsertInFileOrder(tree, runs.back(), expected);
    }
    TempDirectory spill_dir;
    std::optional<platform::File> spill_file;
    const std::vector<SpillRun> pointers = RunsOf(runs, spill_dir / "spill", spill_file);

    TempDirectory dir;
    WriteIndexFile(expected, dir / "tree");
    // The node records in memory, and in the scratch file from the first word on.
    for (const std::size_t memory_limit : {std::size_t{1} << 20, std::size_t{0}}) {
      SCOPED_TRACE(memory_limit);
      SortedRunsBucket bucket;
      bucket.Merge(pointers, memory_limit, dir / "scratch");
      ASSERT_EQ(bucket.size(), expected.size());
      EXPECT_EQ(bucket.scratch_used(), memory_limit == 0 && !bucket.empty());
      std::vector<std::string> words;
      if (!bucket.empty()) {
        platform::File file = platform::File::Create(dir / "merged");
        platform::ArchiveWriter archive(file);
        bucket.Write(archive, [&words](std::string_view word) { words.emplace_back(word); });
        archive.Flush();
        file.Close();
        EXPECT_EQ(ReadBytes(dir / "merged"), ReadBytes(dir / "tree"));
      }
      EXPECT_EQ(words, expected.IsEmpty() ? std::vector<std::string>{} : PreOrderWords(expected));
      bucket.Clear();
      EXPECT_FALSE(std::filesystem::exists(dir / "scratch"));
    }
  }
}

TEST(SortedRunsBucketTest, MoreWordsThanABlockHoldsAndLongRunsMergeAlike) {
  // Two files of 50,000 distinct words each from 90,000, about 72,000 words in all: more than
  // one block of words.
  std::mt19937 random(65536);
  std::vector<std::vector<std::string>> runs;
  CStringTreeIndex expected;
  for (std::int16_t file = 0; file < 2; ++file) {
    CStringTreeIndex tree;
    while (tree.size() < 50'000) {
      tree.Insert("w" + std::to_string(random() % 90'000), 0,
                  static_cast<std::int32_t>(tree.size()), 1, file);
    }
    runs.push_back(RunOf(tree));
    InsertInFileOrder(tree, runs.back(), expected);
  }
  TempDirectory spill_dir;
  std::optional<platform::File> spill_file;
  const std::vector<SpillRun> pointers = RunsOf(runs, spill_dir / "spill", spill_file);
  TempDirectory dir;
  WriteIndexFile(expected, dir / "tree");
  // In memory; and in the scratch file after the first megabyte, read back through more
  // blocks than its cache holds.
  for (const std::size_t memory_limit : {std::size_t{64} << 20, std::size_t{1} << 20}) {
    SCOPED_TRACE(memory_limit);
    SortedRunsBucket bucket;
    bucket.Merge(pointers, memory_limit, dir / "scratch");
    ASSERT_GT(bucket.size(), 65'536u);
    ASSERT_EQ(bucket.size(), expected.size());
    EXPECT_EQ(bucket.scratch_used(), memory_limit == std::size_t{1} << 20);
    {
      platform::File file = platform::File::Create(dir / "merged");
      platform::ArchiveWriter archive(file);
      bucket.Write(archive, {});
      archive.Flush();
    }
    EXPECT_EQ(ReadBytes(dir / "merged"), ReadBytes(dir / "tree"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "scratch"));  // gone with the bucket
}

TEST(SortedRunsBucketTest, AWordTooCommonToKeepWholeIsWrittenInPiecesAlike) {
  // Seven files in which "p" occurs on every line, between words before and after it: its
  // record outgrows kStreamedRecordBytes after the third file. Files 2 and 3 share a file ID,
  // and file 3 is read from its last line back, so that its first occurrence of "p" is the one
  // before it again, which the duplicate rule drops across that piece's boundary.
  constexpr int kFiles = 7;
  const int lines = static_cast<int>(SortedRunsBucket::kStreamedRecordBytes /
                                     kOccurrenceRecordSize / (kFiles / 2)) +
                    1000;
  std::vector<std::vector<std::string>> runs;
  CStringTreeIndex expected;
  for (int file = 0; file < kFiles; ++file) {
    CStringTreeIndex tree;
    const auto id = static_cast<std::int16_t>(file == 3 ? 2 : file);
    for (int n = 0; n < lines; ++n) {
      const int line = file == 3 ? lines - 1 - n : n;
      const std::int32_t offset = 40 * line;
      if (line % 50 == 0) tree.Insert("o" + std::to_string(line % 700), 0, offset, line, id);
      tree.Insert("p", 0, offset, line, id);
      if (line % 3 == 0) tree.Insert("q" + std::to_string(line % 900), 0, offset, line, id);
    }
    runs.push_back(RunOf(tree));
    InsertInFileOrder(tree, runs.back(), expected);
  }
  TempDirectory spill_dir;
  std::optional<platform::File> spill_file;
  const std::vector<SpillRun> pointers = RunsOf(runs, spill_dir / "spill", spill_file);
  TempDirectory dir;
  WriteIndexFile(expected, dir / "tree");
  // With room for every record in memory, the common word's record still goes to the scratch
  // file; and with the scratch file from the first word on.
  for (const std::size_t memory_limit : {std::size_t{256} << 20, std::size_t{0}}) {
    SCOPED_TRACE(memory_limit);
    SortedRunsBucket bucket;
    bucket.Merge(pointers, memory_limit, dir / "scratch");
    ASSERT_EQ(bucket.size(), expected.size());
    EXPECT_TRUE(bucket.scratch_used());
    std::vector<std::string> words;
    {
      platform::File file = platform::File::Create(dir / "merged");
      platform::ArchiveWriter archive(file);
      bucket.Write(archive, [&words](std::string_view word) { words.emplace_back(word); });
      archive.Flush();
    }
    EXPECT_EQ(ReadBytes(dir / "merged"), ReadBytes(dir / "tree"));
    EXPECT_EQ(words, PreOrderWords(expected));
  }
}

TEST(SortedRunsBucketTest, RunsWithoutRecordsMergeIntoNothing) {
  TempDirectory dir;
  SortedRunsBucket bucket;
  bucket.Merge({}, 0, dir / "scratch");
  EXPECT_TRUE(bucket.empty());
  bucket.Merge({{}, {}}, 0, dir / "scratch");
  EXPECT_TRUE(bucket.empty());
}

}  // namespace
}  // namespace store

// Fuzzes consolidation of one partial index file (the input) into letter index files, and the
// word list it writes from them, which reads every letter index file back.
//
// When the partial file reads without error, it also checks the result: every word of the
// partial file that has occurrences is in a letter index file (letter case aside, as the tree
// folds it), the letter files hold each word once, and the word list holds exactly their words.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/host_path.h"
#include "store/consolidation.h"
#include "store/index_file_reader.h"
#include "store/index_tree.h"
#include "store/letter_bucket.h"

namespace {

std::string Folded(std::string_view word) {
  std::string folded(word);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

// The words of an index file in file order that have at least one occurrence (a record
// without any inserts nothing); false when the file cannot be read to its end.
bool ReadWords(const std::string& path, std::vector<std::string>& words) {
  try {
    platform::File file = platform::File::OpenForReading(path);
    store::IndexFileReader reader(file);
    if (!reader.ReadVersion()) return true;
    while (reader.NextRecord()) {
      if (!reader.OccurrenceRecords().empty()) words.emplace_back(reader.word());
    }
    return true;
  } catch (const platform::FileError&) {
    return false;
  }
}

void CheckResult(const std::filesystem::path& directory, const std::vector<std::string>& partial) {
  std::vector<std::string> letter_words;
  std::set<std::string> folded_letter_words;
  for (int bucket = 0; bucket < store::kLetterBucketCount; ++bucket) {
    const std::filesystem::path path = directory / store::LetterIndexFileName(bucket);
    if (!std::filesystem::exists(path)) continue;
    std::vector<std::string> words;
    if (!ReadWords(path.string(), words)) fuzz_support::Fail("a letter file cannot be read");
    if (words.empty()) fuzz_support::Fail("a letter file without words");
    for (const std::string& word : words) {
      if (store::LetterBucketOfWord(word) != bucket) fuzz_support::Fail("word in another bucket");
      if (!folded_letter_words.insert(Folded(word)).second) {
        // Words that differ in a double-byte character's second byte fold alike here and are
        // still two words of the tree, so equal folded forms must differ as bytes.
        for (const std::string& earlier : letter_words) {
          if (earlier == word) fuzz_support::Fail("a word twice in the letter files");
        }
      }
      letter_words.push_back(word);
    }
  }
  for (const std::string& word : partial) {
    if (folded_letter_words.count(Folded(word)) == 0) {
      fuzz_support::Fail("a word of the partial file is in no letter file");
    }
  }
  // The word list: a 2-byte count, then per word its length byte and its bytes.
  std::ifstream in(directory / "wordlist.qvx", std::ios::binary);
  const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string expected;
  expected.push_back(static_cast<char>(letter_words.size() & 0xFF));
  expected.push_back(static_cast<char>((letter_words.size() >> 8) & 0xFF));
  for (const std::string& word : letter_words) {
    expected.push_back(static_cast<char>(word.size()));
    expected += word;
  }
  if (list != expected) fuzz_support::Fail("the word list differs from the letter files");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path directory = fuzz_support::ScratchDirectory() / "idx";
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
  std::filesystem::create_directory(directory);
  const std::string partial_path = (directory / "IDX_TEST.000").string();
  fuzz_support::WriteFile(partial_path, data, size);

  std::vector<std::string> partial_words;
  const bool readable = ReadWords(partial_path, partial_words);

  // Half of the inputs go through the spill files, half stay in memory.
  const std::size_t memory_limit = size % 2 == 0 ? store::kConsolidationMemory : 0;
  store::CStringTreeIndex index;
  bool consolidated = false;
  try {
    store::ConsolidationOptions options;
    options.index_directory = platform::ProgramDirectoryOfHost(directory.string());
    options.memory_limit = memory_limit;
    consolidated = store::ConsolidateIndexes(index, {partial_path}, options);
    if (!consolidated) fuzz_support::Fail("consolidation refused a list with one file");
  } catch (const platform::FileError&) {
    if (readable) fuzz_support::Fail("consolidation failed on a readable partial file");
  }
  if (!index.IsEmpty()) fuzz_support::Fail("the index is not empty afterwards");
  if (consolidated) {
    if (!readable) fuzz_support::Fail("consolidation took a partial file the reader refuses");
    if (std::filesystem::exists(partial_path)) fuzz_support::Fail("partial file not deleted");
    CheckResult(directory, partial_words);
  }
  return 0;
}

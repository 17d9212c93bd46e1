// Fuzzes the index file reader through its three streaming users: a plain walk of every record,
// the lookup (FindWord) and the text dump (DumpNode). The input is the whole index file.
//
// Besides crashes it checks that the users agree: every word the walk reached before the file
// ended or proved malformed is found by the lookup, without an error, and the lookup then stands
// at that record's occurrences.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "store/index_dump.h"
#include "store/index_file_reader.h"
#include "store/index_lookup.h"

namespace {

// The words the walk met, at most this many of them, are looked up again.
constexpr std::size_t kWordsLookedUp = 4;

struct Walk {
  std::vector<std::string> words;
  std::vector<std::size_t> occurrence_counts;  // of the words above, when read completely
};

Walk WalkRecords(const std::string& path) {
  Walk walk;
  platform::File file = platform::File::OpenForReading(path);
  store::IndexFileReader reader(file);
  try {
    if (!reader.ReadVersion()) return walk;
    std::size_t record = 0;
    while (reader.NextRecord()) {
      const std::string word(reader.word());
      // A word that comes again is found at its first record; only first ones are kept.
      bool kept = walk.words.size() < kWordsLookedUp;
      for (const std::string& earlier : walk.words) kept = kept && earlier != word;
      if (kept) {
        walk.words.push_back(word);
        walk.occurrence_counts.push_back(SIZE_MAX);  // unknown until read completely
      }
      // Both ways of reading occurrences, and records left unread.
      switch (record++ % 3) {
        case 0: {
          store::Occurrence occurrence;
          std::size_t count = 0;
          while (reader.NextOccurrence(occurrence)) ++count;
          if (kept) walk.occurrence_counts.back() = count;
          break;
        }
        case 1: {
          const std::string_view records = reader.OccurrenceRecords();
          if (records.size() % 11 != 0) fuzz_support::Fail("occurrence bytes not whole records");
          if (kept) walk.occurrence_counts.back() = records.size() / 11;
          break;
        }
        default:
          break;
      }
    }
  } catch (const platform::FileError&) {
    // A cut or malformed file: the walk ends, the words read so far stay.
  }
  return walk;
}

void LookUp(const std::string& path, const std::string& word, std::size_t expected_count) {
  platform::File file = platform::File::OpenForReading(path);
  store::IndexFileReader reader(file);
  if (!reader.ReadVersion()) fuzz_support::Fail("version accepted once, refused again");
  bool found = false;
  try {
    found = store::FindWord(word, reader);
  } catch (const platform::FileError&) {
    fuzz_support::Fail("lookup failed before a word the walk had read");
  }
  if (!found) fuzz_support::Fail("lookup misses a word the walk read");
  if (reader.word() != word) fuzz_support::Fail("lookup stands at another word");
  if (word.find('\0') != std::string::npos) fuzz_support::Fail("word holds a NUL");
  try {
    store::Occurrence occurrence;
    std::size_t count = 0;
    while (reader.NextOccurrence(occurrence)) ++count;
    if (expected_count != SIZE_MAX && count != expected_count) {
      fuzz_support::Fail("lookup reads another number of occurrences than the walk");
    }
  } catch (const platform::FileError&) {
    if (expected_count != SIZE_MAX) fuzz_support::Fail("occurrences read once, failed again");
  }
}

// A lookup of a word that may be anywhere or nowhere: only errors of the file may end it.
void LookUpAnything(const std::string& path, const std::string& word) {
  platform::File file = platform::File::OpenForReading(path);
  store::IndexFileReader reader(file);
  try {
    if (!reader.ReadVersion()) return;
    if (store::FindWord(word, reader)) {
      if (reader.word() != word) fuzz_support::Fail("lookup stands at another word");
      store::Occurrence occurrence;
      while (reader.NextOccurrence(occurrence)) {
      }
    } else if (reader.NextRecord()) {
      fuzz_support::Fail("a record after a lookup that read them all");
    }
  } catch (const platform::FileError&) {
  }
}

void Dump(const std::string& path, const std::string& dump_path) {
  platform::File file = platform::File::OpenForReading(path);
  store::IndexFileReader reader(file);
  platform::File out_file = platform::File::Create(dump_path);
  platform::ArchiveWriter out(out_file);
  try {
    if (reader.ReadVersion()) {
      store::DumpNode(reader, out, [](int file_id) { return "N" + std::to_string(file_id); });
    }
    out.Flush();
  } catch (const platform::FileError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& scratch = fuzz_support::ScratchDirectory();
  const std::string path = (scratch / "IDX_TEST.000").string();
  fuzz_support::WriteFile(path, data, size);

  const Walk walk = WalkRecords(path);
  for (std::size_t i = 0; i < walk.words.size(); ++i) {
    LookUp(path, walk.words[i], walk.occurrence_counts[i]);
  }
  LookUpAnything(path, "a");
  Dump(path, (scratch / "DUMP.A").string());
  return 0;
}

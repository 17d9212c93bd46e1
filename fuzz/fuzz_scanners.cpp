// Fuzzes the four dictionary line scanners: the input is one source file, scanned by each
// scanner in turn into an index tree.
//
// Besides crashes it checks what a build relies on: the tree of every scan can be written as
// an index file (no word too long, no offset -1), and that file reads back with words that are
// not empty and hold no ASCII capital outside a double-byte character (the scanners fold them).

#include <cstddef>
#include <cstdint>
#include <string>

#include "building/dictionary_scanner.h"
#include "fuzz_support.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "store/index_file_reader.h"
#include "store/index_file_writer.h"
#include "store/index_tree.h"

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void CheckIndex(const store::CStringTreeIndex& index, const std::string& index_path) {
  if (index.IsEmpty()) return;
  try {
    store::WriteIndexFile(index, index_path);
  } catch (const platform::FileError& error) {
    fuzz_support::Fail(error.what());
  }
  try {
    platform::File file = platform::File::OpenForReading(index_path);
    store::IndexFileReader reader(file);
    if (!reader.ReadVersion()) fuzz_support::Fail("an index file of another version");
    while (reader.NextRecord()) {
      const std::string_view word = reader.word();
      if (word.empty()) fuzz_support::Fail("an empty word indexed");
      for (std::size_t i = 0; i < word.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (IsLeadByte(c)) {
          ++i;
        } else if (c >= 'A' && c <= 'Z') {
          fuzz_support::Fail("a word indexed unfolded");
        }
      }
      store::Occurrence occurrence;
      while (reader.NextOccurrence(occurrence)) {
        if (occurrence.offset < 0 || occurrence.line_number < 0) {
          fuzz_support::Fail("a negative offset or line number");
        }
        if (occurrence.entry_type == 1 || occurrence.entry_type > 4) {
          fuzz_support::Fail("an entry type no scanner gives");
        }
      }
    }
  } catch (const platform::FileError& error) {
    fuzz_support::Fail(error.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& scratch = fuzz_support::ScratchDirectory();
  const std::string source_path = (scratch / "SOURCE.TXT").string();
  const std::string index_path = (scratch / "IDX_TEST.000").string();
  fuzz_support::WriteFile(source_path, data, size);

  store::CStringTreeIndex index;
  building::DictionaryScanner scanner(index);
  scanner.ScanEnglishJapaneseFile(source_path, 0);
  CheckIndex(index, index_path);
  scanner.ScanBilingualFile(source_path, 1);
  CheckIndex(index, index_path);
  scanner.ScanJapaneseEnglishFile(source_path, 2);
  CheckIndex(index, index_path);
  scanner.ScanGenericFile(source_path, 3);
  CheckIndex(index, index_path);
  return 0;
}

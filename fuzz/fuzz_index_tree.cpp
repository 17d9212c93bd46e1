// Fuzzes the index tree and the index file writer against a plain model: an ordinary unbalanced
// binary search tree that inserts each word by walking down from the root, exactly the shape
// the tree promises without its speed-ups (hash map, order prefixes, links worked out later).
//
// The input is a list of insertions separated by NUL bytes. In each, the first byte chooses
// the occurrence (offset 0-3, so that repeated offsets occur; entry type; file ID) and whether
// it goes in through Insert or InsertRecords; the rest is the word. The index is written after
// the first half of the insertions and again after all of them (its links are then brought up
// to date twice), then reset, filled with the second half alone and written once more; each
// file must be byte for byte the model's pre-order serialisation.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/file_error.h"
#include "store/index_file_writer.h"
#include "store/index_tree.h"
#include "store/occurrence_list.h"

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The tree's word order, written out plainly: bytes compared as unsigned values, single-byte
// ASCII capitals folded to small letters, both bytes of a double-byte character unchanged, the
// end of a word below every byte.
int ModelCompare(std::string_view a, std::string_view b) {
  bool second_byte = false;
  for (std::size_t i = 0;; ++i) {
    if (i == a.size() || i == b.size()) {
      return (i == a.size() ? 0 : 1) - (i == b.size() ? 0 : 1);
    }
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    const bool lead = !second_byte && IsLeadByte(x);
    if (!second_byte) {
      if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
      if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    }
    if (x != y) return x < y ? -1 : 1;
    second_byte = lead;
  }
}

struct ModelNode {
  std::string word;
  std::vector<store::Occurrence> occurrences;
  std::unique_ptr<ModelNode> lesser;
  std::unique_ptr<ModelNode> greater;
};

void ModelInsert(std::unique_ptr<ModelNode>& root, std::string_view word,
                 const store::Occurrence& occurrence) {
  std::unique_ptr<ModelNode>* at = &root;
  while (*at != nullptr) {
    const int order = ModelCompare(word, (*at)->word);
    if (order == 0) {
      std::vector<store::Occurrence>& list = (*at)->occurrences;
      // A repeat of the last occurrence (same offset, same file) is dropped.
      if (list.back().offset != occurrence.offset || list.back().file_id != occurrence.file_id) {
        list.push_back(occurrence);
      }
      return;
    }
    at = order < 0 ? &(*at)->lesser : &(*at)->greater;
  }
  *at = std::make_unique<ModelNode>();
  (*at)->word = std::string(word);
  (*at)->occurrences.push_back(occurrence);
}

void AppendInt32(std::string& out, std::int32_t value) {
  char bytes[4];
  store::EncodeInt32(value, bytes);
  out.append(bytes, 4);
}

// Pre-order, with an explicit stack: the model's chains may be as long as the input. A node is
// visited twice: first for its record and lesser flag (its lesser subtree follows), then for
// its greater flag.
std::string ModelFile(const ModelNode& root) {
  struct Visit {
    const ModelNode* node;
    bool greater_part;
  };
  std::string out(1, '\x04');
  std::vector<Visit> stack{{&root, false}};
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    const ModelNode* node = visit.node;
    if (visit.greater_part) {
      out.push_back(node->greater != nullptr ? '\x01' : '\x00');
      if (node->greater != nullptr) stack.push_back({node->greater.get(), false});
      continue;
    }
    out.push_back(static_cast<char>(node->word.size() + 1));
    out += node->word;
    out.push_back('\0');
    AppendInt32(out, static_cast<std::int32_t>(node->occurrences.size()));
    for (const store::Occurrence& occurrence : node->occurrences) {
      char record[store::kOccurrenceRecordSize];
      store::EncodeOccurrence(occurrence, record);
      out.append(record, sizeof record);
    }
    AppendInt32(out, -1);
    out.push_back(node->lesser != nullptr ? '\x01' : '\x00');
    stack.push_back({node, true});
    if (node->lesser != nullptr) stack.push_back({node->lesser.get(), false});
  }
  return out;
}

struct Insertion {
  std::string word;
  store::Occurrence occurrence;
  bool as_records;
};

std::vector<Insertion> Insertions(const std::uint8_t* data, std::size_t size) {
  std::vector<Insertion> insertions;
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && data[end] != 0) ++end;
    if (end > start) {
      const std::uint8_t choice = data[start];
      Insertion insertion;
      insertion.word.assign(reinterpret_cast<const char*>(data + start + 1), end - start - 1);
      insertion.occurrence.offset = choice & 3;
      insertion.occurrence.line_number = static_cast<std::int32_t>(insertions.size());
      insertion.occurrence.file_id = static_cast<std::int16_t>((choice >> 2) & 3);
      insertion.occurrence.entry_type = static_cast<std::uint8_t>((choice >> 4) & 3);
      insertion.as_records = (choice & 0x40) != 0;
      insertions.push_back(std::move(insertion));
    }
    start = end + 1;
  }
  return insertions;
}

void Insert(store::CStringTreeIndex& index, const Insertion& insertion) {
  store::CINode node;
  if (insertion.as_records) {
    char record[store::kOccurrenceRecordSize];
    store::EncodeOccurrence(insertion.occurrence, record);
    node = index.InsertRecords(insertion.word, std::string_view(record, sizeof record));
  } else {
    const store::Occurrence& o = insertion.occurrence;
    node = index.Insert(insertion.word, o.entry_type, o.offset, o.line_number, o.file_id);
  }
  if (node == nullptr) fuzz_support::Fail("an insertion ran out of memory");
}

// Writes `index` and compares the file with the model's; words too long for the format must
// make the writer refuse instead.
void CheckWritten(const store::CStringTreeIndex& index, const ModelNode* model, bool too_long) {
  const std::string path = (fuzz_support::ScratchDirectory() / "IDX_TEST.000").string();
  if (model == nullptr) {
    if (!index.IsEmpty()) fuzz_support::Fail("the index holds words the model has not");
    return;
  }
  if (index.size() == 0) fuzz_support::Fail("the index is empty, the model is not");
  try {
    store::WriteIndexFile(index, path);
  } catch (const platform::FileError&) {
    if (!too_long) fuzz_support::Fail("the writer refused an index it can write");
    return;
  }
  if (too_long) fuzz_support::Fail("the writer wrote a word longer than 254 bytes");
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (written != ModelFile(*model)) fuzz_support::Fail("the index file differs from the model's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Insertion> insertions = Insertions(data, size);
  const std::size_t half = insertions.size() / 2;

  store::CStringTreeIndex index;
  std::unique_ptr<ModelNode> model;
  bool too_long = false;
  for (std::size_t i = 0; i < insertions.size(); ++i) {
    Insert(index, insertions[i]);
    ModelInsert(model, insertions[i].word, insertions[i].occurrence);
    too_long = too_long || insertions[i].word.size() > store::kMaxIndexWordLength;
    if (i + 1 == half) CheckWritten(index, model.get(), too_long);
  }
  CheckWritten(index, model.get(), too_long);

  index.Reset();
  model.reset();
  too_long = false;
  for (std::size_t i = half; i < insertions.size(); ++i) {
    Insert(index, insertions[i]);
    ModelInsert(model, insertions[i].word, insertions[i].occurrence);
    too_long = too_long || insertions[i].word.size() > store::kMaxIndexWordLength;
  }
  CheckWritten(index, model.get(), too_long);
  return 0;
}

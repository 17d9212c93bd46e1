// Fuzzes text-mode reading (platform::TextReader): the input is the file.
//
// The file is read three ways: in whole lines, in pieces of a few bytes with bytes pushed back
// now and then, and once more after SeekTo(0). Besides crashes and endless loops it checks the
// reading rules that do not depend on how the reads are cut: no read is longer than asked, no
// 0x1A is ever delivered, AtEnd() agrees with ReadLine, and, for files without 0x1A, the bytes
// delivered are the file with each carriage return dropped and the byte after it kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/text_reader.h"

namespace {

// The bytes a file without 0x1A delivers.
std::string Expected(const std::uint8_t* data, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\r') {
      if (i + 1 == size) break;
      ++i;
    }
    out.push_back(static_cast<char>(data[i]));
  }
  return out;
}

// Reads to the end with reads of the sizes `sizes` in turn, pushing back the last
// `push_back[k]` bytes of read k (cyclically). Returns the bytes delivered, each once.
std::string ReadAll(platform::TextReader& reader, const std::vector<std::size_t>& sizes,
                    const std::vector<std::size_t>& push_back, std::size_t size_of_file) {
  std::string delivered;
  std::vector<char> buffer(8001);
  // Every read but the pushed-back ones takes at least one byte of the file.
  const std::size_t most_reads = 4 * (size_of_file + 2) + 8;
  for (std::size_t k = 0;; ++k) {
    if (k > most_reads) fuzz_support::Fail("reading does not advance");
    const bool at_end = reader.AtEnd();
    const std::size_t size = sizes[k % sizes.size()];
    buffer[size] = 'X';
    const std::size_t count = reader.ReadLine(buffer.data(), size);
    if (count > size - 1 || buffer[count] != '\0') fuzz_support::Fail("read overruns its size");
    if (buffer[size] != 'X') fuzz_support::Fail("read writes past its buffer");
    if (at_end != (count == 0)) fuzz_support::Fail("AtEnd disagrees with ReadLine");
    if (count == 0) {
      if (reader.ReadLine(buffer.data(), size) != 0) fuzz_support::Fail("a read after the end");
      break;
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (buffer[i] == 0x1A) fuzz_support::Fail("0x1A delivered");
      if (buffer[i] == '\n' && i + 1 != count) fuzz_support::Fail("a read goes past a line feed");
    }
    std::size_t pushed = std::min(push_back[k % push_back.size()], count);
    delivered.append(buffer.data(), count - pushed);
    for (std::size_t i = 0; i < pushed; ++i) reader.PushBack(buffer[count - 1 - i]);
  }
  return delivered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (fuzz_support::ScratchDirectory() / "TEXT.TXT").string();
  fuzz_support::WriteFile(path, data, size);
  std::optional<platform::TextReader> reader = platform::TextReader::TryOpen(path);
  if (!reader) fuzz_support::Fail("the scratch file does not open");

  const std::string whole = ReadAll(*reader, {8000}, {0}, size);
  // Pieces of 1 to 4 bytes (size 2 to 5); the sizes and push-backs follow the input's length
  // so that different inputs cut differently.
  std::vector<std::size_t> sizes;
  for (std::size_t k = 0; k < 5; ++k) sizes.push_back(2 + (size + k * 7) % 4);
  reader->SeekTo(0);
  const std::string pieces = ReadAll(*reader, sizes, {0, 1, 0, 2, 0, 0, 1}, size);
  reader->SeekTo(0);
  if (ReadAll(*reader, {8000}, {0}, size) != whole) fuzz_support::Fail("reading again differs");

  bool has_end_of_text = false;
  for (std::size_t i = 0; i < size; ++i) has_end_of_text = has_end_of_text || data[i] == 0x1A;
  if (!has_end_of_text) {
    const std::string expected = Expected(data, size);
    if (whole != expected) fuzz_support::Fail("line reads deliver other bytes");
    if (pieces != expected) fuzz_support::Fail("short reads deliver other bytes");
  }
  return 0;
}

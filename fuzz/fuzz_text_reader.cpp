// Fuzzes text-mode reading (platform::TextReader): the input is the file.
//
// The file is read three ways: in whole lines, in pieces of a few bytes with bytes handed back
// now and then, and once more after SeekTo(0). Besides crashes and endless loops it checks the
// reading rules that do not depend on how the reads are cut: no read is longer than asked, no
// 0x1A is ever delivered, AtEnd() agrees with ReadLine, and, for files without 0x1A, the bytes
// delivered are the file with each carriage return dropped and the byte after it kept. The
// offset of every read is where its text is found again: after SeekTo(line_offset()), a read
// delivers the same bytes (up to a 0x1A, which ends a read differently at a line start).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// Reads to the end with reads of the sizes `sizes` in turn, handing back the last
// `push_back[k]` bytes of read k (cyclically). Returns the bytes delivered, each once. With
// `again`, a second reader of the file, each read is made once more at its offset.
std::string ReadAll(platform::TextReader& reader, const std::vector<std::size_t>& sizes,
                    const std::vector<std::size_t>& push_back, std::size_t size_of_file,
                    platform::TextReader* again) {
  std::string delivered;
  std::vector<char> buffer(8001);
  std::vector<char> reread(8001);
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
    if (again != nullptr) {
      again->SeekTo(reader.line_offset());
      const std::size_t count_again = again->ReadLine(reread.data(), size);
      if (std::string_view(reread.data(), count_again) != std::string_view(buffer.data(), count)) {
        fuzz_support::Fail("a read at its offset delivers other bytes");
      }
    }
    std::size_t pushed = std::min(push_back[k % push_back.size()], count);
    delivered.append(buffer.data(), count - pushed);
    reader.HandBack(std::string_view(buffer.data() + count - pushed, pushed));
  }
  return delivered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (fuzz_support::ScratchDirectory() / "TEXT.TXT").string();
  fuzz_support::WriteFile(path, data, size);
  std::optional<platform::TextReader> reader = platform::TextReader::TryOpen(path);
  if (!reader) fuzz_support::Fail("the scratch file does not open");

  bool has_end_of_text = false;
  for (std::size_t i = 0; i < size; ++i) has_end_of_text = has_end_of_text || data[i] == 0x1A;
  std::optional<platform::TextReader> again;
  if (!has_end_of_text) again = platform::TextReader::TryOpen(path);
  platform::TextReader* checker = again ? &*again : nullptr;

  const std::string whole = ReadAll(*reader, {8000}, {0}, size, checker);
  // Pieces of 1 to 4 bytes (size 2 to 5); the sizes and push-backs follow the input's length
  // so that different inputs cut differently.
  std::vector<std::size_t> sizes;
  for (std::size_t k = 0; k < 5; ++k) sizes.push_back(2 + (size + k * 7) % 4);
  reader->SeekTo(0);
  const std::string pieces = ReadAll(*reader, sizes, {0, 1, 0, 2, 0, 0, 1}, size, checker);
  reader->SeekTo(0);
  if (ReadAll(*reader, {8000}, {0}, size, nullptr) != whole) {
    fuzz_support::Fail("reading again differs");
  }

  if (!has_end_of_text) {
    const std::string expected = Expected(data, size);
    if (whole != expected) fuzz_support::Fail("line reads deliver other bytes");
    if (pieces != expected) fuzz_support::Fail("short reads deliver other bytes");
  }
  return 0;
}

/*
 * Checks TextReader against its rules. Carriage returns are dropped in favour of the next byte,
 * and 0x1A ends a read or the whole file. Handed-back bytes come first with their old offsets.
 * SeekTo and AtEnd must behave at and beyond the buffer's edges. Each test writes its bytes to a
 * file through OpenWith and compares what ReadLine delivers. Two tests use seeded random text: one
 * seeks to known line starts, the other checks every read against ModelReadLine, a byte-at-a-time
 * reading of the same rules.
 */
#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "test_support/temp_directory.h"

namespace platform {
namespace {

using testing_support::TempDirectory;
using testing_support::WriteBytes;

// Reads with ReadLine(size) until it returns 0 (at most 50 reads).
std::vector<std::string> ReadAll(TextReader& reader, std::size_t size) {
  // Every read must end with the NUL ReadLine writes after its bytes; the cap stops a reader that
  // never returns 0 from hanging the test.
  std::vector<std::string> reads;
  std::vector<char> buffer(size);
  for (int i = 0; i < 50; ++i) {
    std::size_t got = reader.ReadLine(buffer.data(), size);
    if (got == 0) break;
    EXPECT_EQ(buffer[got], '\0');
    reads.emplace_back(buffer.data(), got);
  }
  return reads;
}

TextReader OpenWith(const TempDirectory& dir, std::string_view bytes) {
  // Every call rewrites the one file "text", so each case in a loop reads only its own bytes; a
  // failed open throws instead of returning nothing.
  WriteBytes(dir / "text", bytes);
  std::optional<TextReader> reader = TextReader::TryOpen(dir / "text");
  if (!reader) throw std::runtime_error("cannot open the test file");
  return std::move(*reader);
}

struct ReadingCase {
  const char* name;
  std::string input;
  std::size_t size;
  std::vector<std::string> reads;
};

TEST(TextReaderTest, CarriageReturnAndEndOfTextRules) {
  // With size 4 the limit is 3 bytes, so "abcdef\n" comes as "abc", "def" and "\n". In "ab\r\ncd"
  // with size 3, the first read stops at "ab" before the CR. The next read drops the CR and
  // delivers the LF alone.
  const std::vector<ReadingCase> cases = {
      {"CR LF ends become LF", "a b\r\nc\r\n", 100, {"a b\n", "c\n"}},
      {"a bare LF stays", "a\nb", 100, {"a\n", "b"}},
      {"CR before any byte delivers that byte", "ab\rcd\n", 100, {"abcd\n"}},
      {"of two CRs only the first is dropped", "a\r\r\nb", 100, {"a\r\n", "b"}},
      {"CR at the end of the file is dropped", "ab\r", 100, {"ab"}},
      {"0x1A after a line end ends the file",
       "ab\r\n\x1a"
       "cd\r\nef\r\n",
       100,
       {"ab\n"}},
      {"0x1A inside a line ends the read only",
       "ab\x1a"
       "cd\r\n",
       100,
       {"ab", "cd\n"}},
      {"CR then 0x1A inside a line",
       "ab\r\x1a"
       "cd\n",
       100,
       {"ab", "cd\n"}},
      {"CR then 0x1A at a line start ends the file",
       "ab\n\r\x1a"
       "cd\n",
       100,
       {"ab\n"}},
      {"0x1A as the very first byte",
       "\x1a"
       "ab\n",
       100,
       {}},
      {"the limit cuts a line", "abcdef\n", 4, {"abc", "def", "\n"}},
      {"the limit stops before a CR", "ab\r\ncd", 3, {"ab", "\n", "cd"}},
      {"NUL bytes are delivered", std::string("a\0b\n", 4), 100, {std::string("a\0b\n", 4)}},
      {"an empty file", "", 100, {}},
  };
  TempDirectory dir;
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextReader reader = OpenWith(dir, c.input);
    EXPECT_EQ(ReadAll(reader, c.size), c.reads);
    // Once reads return 0, every case must report AtEnd, including those ended by a 0x1A with
    // bytes after it.
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(TextReaderTest, EndOfTextEndsTheFileForGood) {
  TempDirectory dir;
  TextReader reader = OpenWith(dir,
                               "ab\n\x1a"
                               "cd\n");
  char buffer[16];
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 3u);
  // The 0x1A at the start of the second read sets the end for good, so later reads return 0
  // without ever reaching "cd\n".
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 0u);
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 0u);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReaderTest, AHandedBackByteIsDeliveredAfterTheEnd) {
  TempDirectory dir;
  TextReader reader = OpenWith(dir, "ab \x1a");
  char buffer[16];
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 3u);  // the 0x1A ends the read
  EXPECT_TRUE(reader.AtEnd());
  // Handed-back bytes are looked at before the end, so AtEnd turns false again; the space keeps
  // its offset 2.
  reader.HandBack(" ");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 1u);
  EXPECT_STREQ(buffer, " ");
  EXPECT_EQ(reader.line_offset(), 2u);
  // The 0x1A was consumed by the first read and nothing follows it, so the read after the
  // handed-back byte returns 0.
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 0u);
}

TEST(TextReaderTest, CarriageReturnAcrossTheBufferBoundary) {
  // The reader's buffer holds 64 KiB: put the CR at its last byte and the LF after it.
  TempDirectory dir;
  const std::size_t block = 1 << 16;
  std::string line(block - 1, 'x');
  // The first line is 65535 x's, so its CR is byte 65535, the last of a full first buffer. Its LF
  // must be fetched by a further read, giving 65536 bytes: the x's and "\n".
  TextReader reader = OpenWith(dir, line + "\r\n" + line + "\r\x1a" + "y");
  std::vector<char> buffer(2 * block);
  ASSERT_EQ(reader.ReadLine(buffer.data(), buffer.size()), block);
  EXPECT_EQ(std::string(buffer.data(), block), line + "\n");
  // The second line's CR followed by 0x1A ends this read after its 65535 x's without ending the
  // file, so "y" still follows.
  ASSERT_EQ(reader.ReadLine(buffer.data(), buffer.size()), block - 1);
  EXPECT_EQ(reader.ReadLine(buffer.data(), buffer.size()), 1u);
  EXPECT_STREQ(buffer.data(), "y");
}

TEST(TextReaderTest, HandedBackBytesComeAgainFirst) {
  TempDirectory dir;
  TextReader reader = OpenWith(dir, "ab  cd\r\nef");
  char buffer[5];
  // A 5-byte buffer holds 4 bytes, "ab  ". Handing back "b  " makes the next read begin at offset
  // 1, where the "b" lay. That read then goes on from offset 4 in the file, delivering "cd\r\n" as
  // "cd\n".
  ASSERT_EQ(reader.ReadLine(buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "ab  ");
  // A scanner hands back trailing white space from the end of its piece.
  reader.HandBack("b  ");
  char rest[16];
  EXPECT_EQ(reader.ReadLine(rest, sizeof rest), 6u);
  EXPECT_STREQ(rest, "b  cd\n");
  EXPECT_EQ(reader.line_offset(), 1u);

  // Handed-back bytes are delivered as they are: a carriage return delivered in place of a
  // dropped one is not dropped again, and keeps the dropped one's offset.
  TextReader returns = OpenWith(dir, "a\r\rb\n");
  char three[3];
  ASSERT_EQ(returns.ReadLine(three, sizeof three), 2u);
  EXPECT_STREQ(three, "a\r");
  returns.HandBack("\r");
  EXPECT_EQ(returns.ReadLine(rest, sizeof rest), 3u);
  EXPECT_STREQ(rest, "\rb\n");
  // The handed-back CR keeps offset 1, the position of the dropped first CR, not 2 where the
  // delivered CR lies.
  EXPECT_EQ(returns.line_offset(), 1u);
}

TEST(TextReaderTest, EveryReadBeginsAtTheOffsetOfItsFirstByte) {
  struct Read {
    std::size_t size;
    std::size_t hand_back;  // bytes of this read handed back after it
    std::string text;
    std::uint64_t offset;
  };
  struct Case {
    const char* name;
    std::string input;
    std::vector<Read> reads;
  };
  // In "a\rb\r\nc" the first read drops both CRs and uses five bytes, so "c" begins at 5. In the
  // last case " " at 3 is handed back and read again in " de". " de" handed back keeps offsets 3,
  // 4, 5, so the third read also begins at 3.
  const std::vector<Case> cases = {
      {"CR LF lines", "ab\r\ncd\r\n", {{100, 0, "ab\n", 0}, {100, 0, "cd\n", 4}}},
      {"bare line feeds", "ab\ncd\n", {{100, 0, "ab\n", 0}, {100, 0, "cd\n", 3}}},
      {"a lone carriage return", "a\rb\r\nc", {{100, 0, "ab\n", 0}, {100, 0, "c", 5}}},
      {"a line that begins with a dropped return",
       "a\n\rb\n",
       {{100, 0, "a\n", 0}, {100, 0, "b\n", 2}}},
      {"0x1A within a line",
       "ab\x1a"
       "cd\n",
       {{100, 0, "ab", 0}, {100, 0, "cd\n", 3}}},
      {"a cut between CR and LF", "ab\r\n", {{3, 0, "ab", 0}, {3, 0, "\n", 2}}},
      {"a byte handed back after a dropped return",
       "ab\r cd\n",
       {{4, 1, "ab ", 0}, {100, 0, " cd\n", 2}}},
      {"blanks handed back before a 0x1A",
       "ab  \x1a"
       "cd\n",
       {{100, 2, "ab  ", 0}, {100, 0, "  cd\n", 2}}},
      {"bytes handed back twice over",
       "abc def\n",
       {{5, 1, "abc ", 0}, {4, 3, " de", 3}, {100, 0, " def\n", 3}}},
  };
  TempDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextReader reader = OpenWith(dir, c.input);
    for (const Read& read : c.reads) {
      std::vector<char> buffer(read.size);
      const std::size_t got = reader.ReadLine(buffer.data(), read.size);
      EXPECT_EQ(std::string(buffer.data(), got), read.text);
      EXPECT_EQ(reader.line_offset(), read.offset);
      if (read.hand_back != 0) {
        reader.HandBack(std::string_view(buffer.data() + got - read.hand_back, read.hand_back));
      }
    }
    EXPECT_EQ(reader.ReadLine(std::vector<char>(16).data(), 16), 0u);
    // After the last read, next_offset must equal the file's size: a dropped CR and a 0x1A that
    // ended a read both count as read.
    EXPECT_EQ(reader.next_offset(), c.input.size());
  }
}

TEST(TextReaderTest, AtEndSeesWhatWouldStillBeDelivered) {
  struct Case {
    std::string rest;
    bool at_end;
  };
  // "\r\n" is not the end because the CR delivers the LF. "\r\x1a" is the end: the CR is dropped
  // and the 0x1A starting the next read ends the file. A lone "\r" is dropped with nothing after
  // it.
  const std::vector<Case> cases = {
      {"", true},
      {"\x1a"
       "more",
       true},
      {"\r", true},
      {"\r\x1a", true},
      {"\r\n", false},
      {"x", false},
  };
  TempDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rest));
    TextReader reader = OpenWith(dir, "line\n" + c.rest);
    char buffer[16];
    ASSERT_EQ(reader.ReadLine(buffer, sizeof buffer), 5u);
    EXPECT_EQ(reader.AtEnd(), c.at_end);
  }
}

TEST(TextReaderTest, SeekingForgetsHandedBackBytesAndTheEnd) {
  TempDirectory dir;
  TextReader reader = OpenWith(dir,
                               "first\r\n\x1a"
                               "second\r\n");
  char small[4];
  EXPECT_EQ(reader.ReadLine(small, sizeof small), 3u);
  reader.HandBack("ir");
  char buffer[32];
  // The seek discards the handed-back "ir", so the read starts at "first" and not at "ir".
  reader.SeekTo(0);
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 6u);
  EXPECT_STREQ(buffer, "first\n");
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 0u);  // the 0x1A ends the file
  reader.SeekTo(8);  // just after the 0x1A, as the test search positions on an offset
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "second\n");
  // Offset 2 lies within the buffered bytes, and the end met before is forgotten, so the read
  // resumes mid-line at "rst\r\n".
  reader.SeekTo(2);
  EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "rst\n");
}

TEST(TextReaderTest, SeekingWithinAndBeyondTheBufferReadsTheLineAtTheOffset) {
  // Lines "nnnnnn <padding>\r\n" of varied lengths over several buffers' worth of bytes.
  std::string text;
  std::vector<std::uint64_t> starts;
  std::mt19937 random(7);
  for (int i = 0; i < 4000; ++i) {
    starts.push_back(text.size());
    // Each line begins with the six digits of 100000 + i, so a read at a line start shows which
    // line it found. The padding of 0 to 119 x's spreads 4000 lines over several 64 KiB buffers.
    text += std::to_string(100000 + i) + std::string(random() % 120, 'x') + "\r\n";
  }
  TempDirectory dir;
  TextReader reader = OpenWith(dir, text);
  // Rising offsets, as a listing seeks, then a shuffled walk forwards and backwards.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < starts.size(); i += 1 + random() % 9) order.push_back(i);
  std::vector<std::size_t> shuffled = order;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  order.insert(order.end(), shuffled.begin(), shuffled.end());
  char buffer[256];
  for (std::size_t line : order) {
    reader.SeekTo(starts[line]);
    // More than six bytes must come back, so the whole number is present before it is compared.
    ASSERT_GT(reader.ReadLine(buffer, sizeof buffer), 6u);
    ASSERT_EQ(std::string(buffer, 6), std::to_string(100000 + line)) << line;
  }
}

// A plain reading of the rules, one byte at a time, from `position` in `text`: what ReadLine
// with room for `limit` bytes delivers, and where it leaves the position and the end.
std::string ModelReadLine(const std::string& text, std::size_t& position, std::size_t limit,
                          bool& ended) {
  std::string line;
  // limit is ReadLine's size minus 1; position is advanced past every byte consumed, and ended
  // mirrors the reader's end flag.
  while (!ended && line.size() < limit && position < text.size()) {
    char byte = text[position++];
    if (byte == '\r') {
      // A CR as the last byte of the text is consumed and ends the read with nothing delivered for
      // it.
      if (position == text.size()) break;
      byte = text[position++];
      if (byte != 0x1A) {
        line += byte;
        if (byte == '\n') break;
        continue;
      }
    }
    // A 0x1A, alone or after a CR, ends the file only when this read has delivered nothing yet;
    // otherwise it ends the read.
    if (byte == 0x1A) {
      if (line.empty()) ended = true;
      break;
    }
    line += byte;
    if (byte == '\n') break;
  }
  return line;
}

TEST(TextReaderTest, SeeksAndLinesOfEveryLengthReadAsTheRulesSay) {
  // Long stretches of ordinary bytes (lines longer than a first read after a seek), and line
  // feeds, carriage returns and 0x1A at every place within the eight-byte words looked at.
  std::mt19937 random(1932);
  std::string text;
  while (text.size() < 300000) {
    const int kind = static_cast<int>(random() % 10);
    if (kind < 6) {
      // Six kinds in ten add a run of one letter, mostly under 40 bytes but one time in eight up
      // to 9000, longer than the 4 KiB first read after a seek. The other four add a single LF,
      // CR, 0x1A or 0x82.
      text += std::string(random() % (random() % 8 == 0 ? 9000 : 40), 'a' + random() % 26);
    } else {
      text += "\n\r\x1a\x82"[kind - 6];
    }
  }
  TempDirectory dir;
  TextReader reader = OpenWith(dir, text);
  std::vector<char> buffer(10000);
  std::uint64_t offset = 0;
  for (int round = 0; round < 3000; ++round) {
    // Mostly forwards, near and far, as a listing seeks; sometimes backwards.
    const int jump = static_cast<int>(random() % 4);
    // jump 0 picks any offset, forwards or backwards. Jumps 1 to 3 move ahead by up to 30000,
    // 60000 or 90000 bytes, clamped to the text's size, so seeks land both inside and beyond the
    // 64 KiB buffer.
    offset = jump == 0 ? random() % text.size()
                       : std::min<std::uint64_t>(text.size(), offset + random() % (jump * 30000));
    reader.SeekTo(offset);
    std::size_t position = offset;
    bool ended = false;
    for (int read = 0; read < 3; ++read) {
      // Half the reads have room for a whole 9000-byte run, the others for only 0 to 63 bytes, so
      // runs are cut at many places. Size 1 gives a limit of 0, where both the model and the
      // reader deliver nothing.
      const std::size_t size = random() % 2 == 0 ? 10000 : 1 + random() % 64;
      const std::string expected = ModelReadLine(text, position, size - 1, ended);
      const std::size_t got = reader.ReadLine(buffer.data(), size);
      ASSERT_EQ(std::string(buffer.data(), got), expected)
          << "round " << round << " offset " << offset << " read " << read;
    }
  }
}

TEST(TextReaderTest, TinyBuffers) {
  TempDirectory dir;
  TextReader reader = OpenWith(dir, "ab");
  char buffer[1] = {'x'};
  // Size 0 returns before writing even the NUL. Size 1 has room only for the NUL and reads
  // nothing, so "ab" stays unread and AtEnd is false.
  EXPECT_EQ(reader.ReadLine(buffer, 0), 0u);
  EXPECT_EQ(buffer[0], 'x');  // nothing written
  EXPECT_EQ(reader.ReadLine(buffer, 1), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_FALSE(reader.AtEnd());
}

TEST(TextReaderTest, OpeningFailsQuietly) {
  TempDirectory dir;
  // A missing path and a directory must both give an empty optional rather than throw.
  EXPECT_FALSE(TextReader::TryOpen(dir / "missing").has_value());
  EXPECT_FALSE(TextReader::TryOpen(dir.path().string()).has_value());  // a directory
}

}  // namespace
}  // namespace platform

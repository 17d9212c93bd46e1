/*
 * Tests AppendJsonString in two ways. A table of fixed inputs checks the exact JSON produced, and
 * 2000 random byte strings check that any input gives JSON which is valid UTF-8. Two helpers do
 * the checking. Unescape reads the JSON back and fails the test on anything a JSON parser would
 * refuse. IsUtf8 decodes independently of the writer's own validator. Reading back must reproduce
 * the input only when the input was already UTF-8, because every other byte is turned into U+FFFD.
 */
#include "cli/json_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace cli {
namespace {

std::string Json(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

// A plain reader of a JSON string that the writer wrote: every escape back to its bytes. Fails
// the test on anything a JSON parser would refuse: a raw control character, a bare quote or
// backslash, an unknown escape, a missing quote.
std::string Unescape(const std::string& json) {
  EXPECT_GE(json.size(), 2u);
  EXPECT_EQ(json.front(), '"');
  EXPECT_EQ(json.back(), '"');
  std::string text;
  // The loop stops one short of the end, so the closing quote is never read as content.
  for (std::size_t at = 1; at + 1 < json.size(); ++at) {
    const char c = json[at];
    // Any byte below 0x20 must have been escaped, so a raw one here means the writer let it
    // through.
    EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << "raw control character";
    EXPECT_NE(c, '"') << "bare quote";
    if (c != '\\') {
      text += c;
      continue;
    }
    const char e = json[++at];
    switch (e) {
      case '"':
      case '\\':
      case '/':
        text += e;
        break;
      case 'b':
        text += '\b';
        break;
      case 'f':
        text += '\f';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      case 'u': {
        const unsigned value = std::stoul(json.substr(at + 1, 4), nullptr, 16);
        EXPECT_LT(value, 0x20u) << "only control characters are written as \\u";
        text += static_cast<char>(value);
        at += 4;
        break;
      }
      default:
        ADD_FAILURE() << "unknown escape \\" << e;
    }
  }
  return text;
}

// Whether `text` is well-formed UTF-8, by a plain decoder.
bool IsUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto b = static_cast<unsigned char>(text[at]);
    // The lead byte's top bits give the length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx gives
    // 4, and a continuation byte or 0xF8 and above gives 0.
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return false;
    // 0x7F >> length keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    unsigned value = length == 1 ? b : b & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      const auto c = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
      if ((c >> 6) != 2) return false;
      value = value << 6 | (c & 0x3F);
    }
    // These are the smallest values each length may encode; C0 AF decodes to 0x2F, below 0x80, and
    // is refused as overlong.
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    at += static_cast<std::size_t>(length);
  }
  return true;
}

TEST(JsonTextTest, EscapesQuotesBackslashesAndControlCharactersAndKeepsUtf8) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"don't", "\"don't\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\DIC\\A.TXT", "\"C:\\\\DIC\\\\A.TXT\""},
      {"a\tb\r\n", "\"a\\tb\\r\\n\""},
      {std::string("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"\b\f", "\"\\b\\f\""},
      {"りんご ｱｲｳ 😀", "\"りんご ｱｲｳ 😀\""},
      // Bytes of no UTF-8 character: one U+FFFD each.
      {"\x80", "\"\xEF\xBF\xBD\""},
      {"a\xC3", "\"a\xEF\xBF\xBD\""},                                                // cut short
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // overlong '/'
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // a surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // > U+10FFFF
      {"\x83\x41",
       "\"\xEF\xBF\xBD"
       "A\""},  // code page 932 bytes, unconverted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Json(c.text), c.json);
    // The output is also checked against the independent decoder, so a replacement or a copied
    // sequence can't slip in ill-formed bytes.
    EXPECT_TRUE(IsUtf8(Json(c.text)));
  }
}

TEST(JsonTextTest, AnyBytesGiveValidJsonThatReadsBackWhenTheyWereUtf8) {
  // A fixed seed makes every run test the same 2000 strings.
  std::mt19937 random(21);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes;
    // Lengths run from 0 to 39, so the empty string is among the inputs.
    const int length = static_cast<int>(random() % 40);
    for (int j = 0; j < length; ++j) bytes += static_cast<char>(random() % 256);
    const std::string json = Json(bytes);
    EXPECT_TRUE(IsUtf8(json));
    const std::string text = Unescape(json);
    // Input that is not UTF-8 loses its bad bytes to U+FFFD, so only UTF-8 input can match after
    // reading back.
    if (IsUtf8(bytes)) {
      EXPECT_EQ(text, bytes);
    }
  }
}

}  // namespace
}  // namespace cli

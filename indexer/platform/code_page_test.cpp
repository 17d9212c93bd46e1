#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/shift_jis.h"

namespace platform {
namespace {

TEST(CodePageTest, ConvertsBothWays) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"C:\\DIC\\FENG5A.TXT ~", "C:\\DIC\\FENG5A.TXT ~"},  // ASCII unchanged, 0x5C stays '\'
      {"\x8f\x88\x97\x9d\x92\x86", "処理中"},
      {"\xc3\xbd\xc4", "ﾃｽﾄ"},  // half-width katakana
      {"\x95\x5c", "表"},       // second byte 0x5C
      {"\x87\x40", "①"},        // NEC special characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
    EXPECT_EQ(Cp932ToUtf8Exactly(c.cp932), c.utf8);
    EXPECT_EQ(Utf8ToCp932Exactly(c.utf8), c.cp932);
  }
}

TEST(CodePageTest, WhatCannotBeRepresentedBecomesAQuestionMark) {
  struct Case {
    std::string from;
    std::string lossy;
  };
  const std::vector<Case> cp932_cases = {
      {"a\x80z", "a?z"},
      {"\xa0\xfd\xfe\xff", "????"},
      {"\x82\x20x", "? x"},  // a lead byte whose second byte is invalid: the second byte stays
      {"ab\x82", "ab?"},     // a lead byte cut off at the end
  };
  for (const Case& c : cp932_cases) {
    EXPECT_EQ(Cp932ToUtf8(c.from), c.lossy);
    EXPECT_FALSE(Cp932ToUtf8Exactly(c.from).has_value());
  }
  const std::vector<Case> utf8_cases = {
      {"café", "caf?"},   // no é in code page 932
      {"a\xffz", "a?z"},  // not UTF-8 at all
      {"\xe3\x81", "?"},  // a sequence cut off at the end
      {"😀!", "?!"},       // four bytes, one character
  };
  for (const Case& c : utf8_cases) {
    EXPECT_EQ(Utf8ToCp932(c.from), c.lossy);
    EXPECT_FALSE(Utf8ToCp932Exactly(c.from).has_value());
  }
  EXPECT_EQ(Cp932ToUtf8KeepingInvalidBytes("\x93\xfa\x80"), "日\x80");
}

// The reference: iconv over the whole text, one '?' for the byte where it stops, then on with
// the next byte, which is how the conversion is defined.
std::string IconvReference(const std::string& cp932) {
  iconv_t descriptor = ::iconv_open("UTF-8", "CP932");
  EXPECT_NE(descriptor, reinterpret_cast<iconv_t>(-1));
  std::string output;
  char* in = const_cast<char*>(cp932.data());
  std::size_t in_left = cp932.size();
  while (in_left > 0) {
    char chunk[4096];
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t result = ::iconv(descriptor, &in, &in_left, &out, &out_left);
    output.append(chunk, static_cast<std::size_t>(out - chunk));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      output.push_back('?');
      ++in;
      --in_left;
      ::iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    }
  }
  ::iconv_close(descriptor);
  return output;
}

TEST(CodePageTest, DecodesEveryPairAndRandomTextsAsIconvDoes) {
  // Every lead byte with every second byte, each pair followed by 'x' so that a second byte
  // that is not valid is seen on its own.
  std::string pairs;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int second = 0; second <= 0xFF; ++second) {
      pairs += static_cast<char>(lead);
      pairs += static_cast<char>(second);
      pairs += 'x';
    }
  }
  EXPECT_EQ(Cp932ToUtf8(pairs), IconvReference(pairs));

  // Random texts from bytes that matter: ASCII, lead bytes, half-width katakana, 0x80, 0xA0,
  // 0xFD-0xFF, second bytes 0x40-0xFC, and texts ending in a lead byte.
  const std::vector<unsigned char> alphabet = {
      'a',  ' ',  '\\', '~',  '\n', 0x00, 0x40, 0x5C, 0x7F, 0x80, 0x81, 0x82, 0x83, 0x88,
      0x9F, 0xA0, 0xB1, 0xDF, 0xE0, 0xEA, 0xED, 0xEE, 0xF0, 0xFA, 0xFC, 0xFD, 0xFF};
  std::mt19937 random(932);
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 24, '\0');
    for (char& byte : text) byte = static_cast<char>(alphabet[random() % alphabet.size()]);
    const std::string expected = IconvReference(text);
    ASSERT_EQ(Cp932ToUtf8(text), expected) << "round " << round;
    std::string into(Utf8RoomForCp932(text.size()), '\0');
    into.resize(static_cast<std::size_t>(Cp932ToUtf8Into(text, into.data()) - into.data()));
    ASSERT_EQ(into, expected);
    // The alphabet holds no '?', so each '?' stands for a byte that began no character, and
    // the exact conversion succeeds exactly when there is none.
    const std::optional<std::string> exact = Cp932ToUtf8Exactly(text);
    ASSERT_EQ(exact.has_value(), expected.find('?') == std::string::npos) << "round " << round;
    if (exact) {
      ASSERT_EQ(*exact, expected);
    }
  }
}

TEST(ShiftJisTest, UpperCasingChangesAsciiLettersOnly) {
  struct Case {
    std::string text;
    std::string upper;
  };
  const std::vector<Case> cases = {
      {"c:\\dic\\feng5a.txt", "C:\\DIC\\FENG5A.TXT"},
      {"\x83\x61", "\x83\x61"},  // ヂ: its second byte 'a' is not a letter
      {"a\x83\x61z", "A\x83\x61Z"},
      {"\xb1\xb2x", "\xb1\xb2X"},  // half-width katakana are single bytes
      {"x\x83", "X\x83"},          // a lone lead byte at the end
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    UpperCaseInPlace(text);
    EXPECT_EQ(text, c.upper);
  }
  EXPECT_TRUE(EqualIgnoringCase("FileID", "FILEID"));
  EXPECT_FALSE(EqualIgnoringCase("\x83\x41", "\x83\x61"));  // ア and ヂ differ
}

}  // namespace
}  // namespace platform

#include "store/word_order.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace store {
namespace {

using namespace std::string_literals;

struct OrderCase {
  std::string lesser;
  std::string greater;
};

TEST(WordOrderTest, OrdersByFoldedUnsignedBytesWithPrefixesFirst) {
  const OrderCase cases[] = {
      {"apple", "banana"},
      {"Apple", "banana"},  // A-Z folded before comparing
      {"apple", "Banana"},
      {"_x", "Ax"},    // 0x5F < 'a' (0x61): the folded value decides
      {"Zebra", "~"},  // 'z' (0x7A) < '~' (0x7E)
      {"ab", "abc"},   // a prefix is the lesser
      {"", "a"},
      {"z", "\x83\x41"},                 // unsigned: 0x83 sorts after every ASCII byte
      {"\x83\x41", "\x83\x61"},          // a second byte in 0x41-0x5A is not folded
      {"\x83\x41\x62", "\x83\x61\x61"},  // katakana A + b < katakana DI + a
      {"\x83\x5a\x41", "\x83\x5a\x62"},  // the character after it is folded again: a < b
      {"\x83\x42", "\x83\x61"},          // 0x42 < 0x61: no folding of a second byte
      {"x\x83\x41", "X\x83\x61"},
      {"\x82\x60", "\x82\x81"},  // full-width A and full-width a are different words
      {"\xb1", "\xdf"},          // half-width katakana
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.lesser + " < " + c.greater);
    EXPECT_LT(CompareWords(c.lesser, c.greater), 0);
    EXPECT_GT(CompareWords(c.greater, c.lesser), 0);
    EXPECT_FALSE(SameWord()(c.lesser, c.greater));
  }
}

TEST(WordOrderTest, WordsDifferingOnlyInAsciiLetterCaseAreOneWordWithOneHash) {
  const std::pair<std::string, std::string> same[] = {
      {"apple", "APPLE"},
      {"Run", "rUN"},
      {"x-Ray2", "X-rAY2"},
      {"\x83\x41\x5a", "\x83\x41\x7a"},  // a capital after a double-byte character is folded
      {"\x88\x9f\x51", "\x88\x9f\x71"},
      {"\x83", "\x83"},  // a lone lead byte
  };
  for (const auto& [a, b] : same) {
    EXPECT_EQ(CompareWords(a, b), 0) << a;
    EXPECT_TRUE(SameWord()(a, b)) << a;
    EXPECT_EQ(HashWord(a), HashWord(b)) << a;
  }
}

// The order as the index promises it, written apart from word_order.cpp: the word split into
// characters from its first byte (a lead byte and the byte after it are one character), single
// byte capitals folded, then the bytes and a terminating NUL compared as unsigned values.
std::basic_string<unsigned char> ReferenceKey(std::string_view word) {
  std::basic_string<unsigned char> key;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto byte = static_cast<unsigned char>(word[i]);
    if (((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) && i + 1 < word.size()) {
      key += byte;
      key += static_cast<unsigned char>(word[++i]);
    } else {
      key += (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + 0x20) : byte;
    }
  }
  key += static_cast<unsigned char>(0);
  return key;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Random words of 0 to 11 bytes over bytes that matter to the order: capitals and small letters
// (also as second bytes), lead bytes of both ranges, half-width katakana, other ASCII.
std::vector<std::string> RandomWords(std::mt19937& random, int count) {
  const std::string bytes = "aAbBzZ_0~\x01\x41\x5a\x61\x7a\x81\x83\x9f\xa0\xb1\xdf\xe0\xfc\xfd";
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string word;
    for (int n = static_cast<int>(random() % 12); n > 0; --n)
      word += bytes[random() % bytes.size()];
    words.push_back(word);
  }
  return words;
}

// The same word in another letter case: its single-byte letters (never a second byte) flipped
// at random.
std::string OtherCase(const std::string& word, std::mt19937& random) {
  std::string other = word;
  for (std::size_t i = 0; i < other.size(); ++i) {
    const auto byte = static_cast<unsigned char>(other[i]);
    if (((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) &&
        i + 1 < other.size()) {
      ++i;
    } else if (std::isalpha(byte) && random() % 2 == 0) {
      other[i] = static_cast<char>(byte ^ 0x20);
    }
  }
  return other;
}

TEST(WordOrderTest, CompareHashAndPrefixAgreeWithTheOrderOnRandomShiftJisWords) {
  std::mt19937 random(932);
  // The words alone, and behind common beginnings of eight bytes or more (in either letter
  // case, one ending in a lead byte, one of double-byte characters whose second bytes are
  // capitals), so that words first differ after long equal stretches.
  std::vector<std::string> words;
  for (const std::string& beginning :
       {""s, "abcdefgh"s, "ABCDEFGHi"s, "abcdefg\x83"s, "\x83\x41\x83\x61xyzQR"s}) {
    for (const std::string& word : RandomWords(random, 120)) words.push_back(beginning + word);
  }
  for (const std::string& a : words) {
    const std::string a_again = OtherCase(a, random);
    SCOPED_TRACE(testing::PrintToString(a) + " / " + testing::PrintToString(a_again));
    ASSERT_EQ(CompareWords(a, a_again), 0);
    ASSERT_EQ(HashWord(a), HashWord(a_again));
    ASSERT_EQ(WordOrderPrefix(a), WordOrderPrefix(a_again));
    for (const std::string& b : words) {
      const int order = CompareWords(a, b);
      ASSERT_EQ(Sign(order), Sign(ReferenceKey(a).compare(ReferenceKey(b))))
          << testing::PrintToString(b);
      ASSERT_EQ(Sign(CompareWords(b, a_again)), -Sign(order)) << testing::PrintToString(b);
      // Prefixes order as the words do where they differ, and never against the words' order.
      const std::uint64_t pa = WordOrderPrefix(a);
      const std::uint64_t pb = WordOrderPrefix(b);
      if (pa != pb) {
        ASSERT_EQ(Sign(order), pa < pb ? -1 : 1) << testing::PrintToString(b);
      } else if (a.size() < kWordOrderPrefixBytes || b.size() < kWordOrderPrefixBytes) {
        ASSERT_EQ(order, 0) << testing::PrintToString(b);  // a short word's prefix is all of it
      }
      if (order == 0) {
        ASSERT_EQ(HashWord(a), HashWord(b)) << testing::PrintToString(b);
      }
      ASSERT_EQ(SameWord()(a, b), order == 0) << testing::PrintToString(b);
    }
  }
}

}  // namespace
}  // namespace store

#include "query/word_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "store/letter_bucket.h"
#include "testing/sjis.h"

namespace query {
namespace {

using testing_support::Sjis;

TEST(WordPatternTest, MatchesWholeWordsCharacterByCharacterWithLetterCaseIgnored) {
  const struct {
    std::string pattern;
    std::string word;
    bool match;
  } cases[] = {
      {"apple", "apple", true},
      {"APPLE", "apple", true},
      {"apple", "apples", false},
      {"appl*", "apple", true},
      {"appl*", "appl", true},
      {"*tion", "nation", true},
      {"*tion", "tions", false},
      {"a?ple", "apple", true},
      {"a?ple", "aple", false},
      {"*ment*", "ment", true},
      {"*ment*", "moment", true},
      {"a*b*a", "aba", true},
      {"a*a", "a", false},
      {"*", "", true},
      {"?", "", false},
      {"**a**", "a", true},
      {"*'*", "don't", true},
      {"?.??", "3.14", true},
      {"don'?", "don't", true},
      {"*.*.*", "1.2.3", true},
      {"*.*.*", "1.2", false},
      // A double-byte character is one character for '?'.
      {Sjis("?ん?"), Sjis("りんご"), true},
      {"??", Sjis("りんご"), false},
      {"???", Sjis("りんご"), true},
      {Sjis("ｶ?ﾅ"), Sjis("ｶﾀﾅ"), true},
      {"??", Sjis("ｶﾀ"), true},
      // ヂ is 0x83 0x61 and ア is 0x83 0x41: their second bytes are the letters a and A, which
      // never match a pattern's letter, and the capital is never folded.
      {"*a", Sjis("ヂ"), false},
      {"*a*", Sjis("ヂャ"), false},
      {Sjis("ヂ*"), Sjis("ヂャ"), true},
      {Sjis("*ア"), Sjis("ア"), true},
      {Sjis("*ア"), Sjis("ヂ"), false},
      // 表 ends in 0x5C; 0x5C alone is the backslash.
      {Sjis("表*"), Sjis("表示"), true},
      {"*\\*", Sjis("表示"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " / " + c.word);
    EXPECT_EQ(WordPattern(c.pattern).Matches(c.word), c.match);
  }
}

TEST(WordPatternTest, KnowsItsBucketWhenItBeginsWithACharacter) {
  EXPECT_EQ(WordPattern("Apple*").bucket(), store::LetterBucketOf('a'));
  EXPECT_EQ(WordPattern("3.*").bucket(), 0);
  EXPECT_EQ(WordPattern(Sjis("り*")).bucket(), 27);
  EXPECT_EQ(WordPattern("*a").bucket(), std::nullopt);
  EXPECT_EQ(WordPattern("?a").bucket(), std::nullopt);
  EXPECT_FALSE(WordPattern("Apple").has_wildcards());
  EXPECT_EQ(WordPattern("Apple").text(), "apple");
  EXPECT_TRUE(WordPattern("a?").has_wildcards());
}

}  // namespace
}  // namespace query

// The search command against plain models of what it should find: the word list read here on its
// own, every word's occurrences read from every record of every letter file, a character-by-
// character wildcard match, filtering and intersection done naively, and source lines cut from
// the files' bytes. On indexes of the shipped samples and of generated text with awkward words.

#include "shell/index_search_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "building/jap_eng_values.h"
#include "building/profile_keys.h"
#include "building/source_file_registry.h"
#include "platform/host_path.h"
#include "platform/shift_jis.h"
#include "shell/single_phase_build.h"
#include "store/letter_bucket.h"
#include "testing/command_fixture.h"
#include "testing/index_file_bytes.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using query::EntryTypeFilter;
using testing_support::CommandFixture;
using testing_support::Sjis;

// --- the plain models ----------------------------------------------------------------------------

// The characters of a code page 932 text: a lead byte and the byte after it are one.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    const std::size_t length = lead && at + 1 < text.size() ? 2 : 1;
    characters.emplace_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

// Small ASCII letters for capitals, double-byte characters untouched.
std::string Folded(std::string_view text) {
  std::string folded;
  for (const std::string& character : Characters(text)) {
    if (character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z') {
      folded += static_cast<char>(character[0] - 'A' + 'a');
    } else {
      folded += character;
    }
  }
  return folded;
}

// Whether the pattern's characters from `p` on match the word's from `w` on.
bool NaiveMatch(const std::vector<std::string>& pattern, std::size_t p,
                const std::vector<std::string>& word, std::size_t w) {
  if (p == pattern.size()) return w == word.size();
  if (pattern[p] == "*") {
    for (std::size_t rest = w; rest <= word.size(); ++rest) {
      if (NaiveMatch(pattern, p + 1, word, rest)) return true;
    }
    return false;
  }
  if (w == word.size()) return false;
  return (pattern[p] == "?" || pattern[p] == word[w]) && NaiveMatch(pattern, p + 1, word, w + 1);
}

bool Matches(std::string_view keyword, std::string_view word) {
  return NaiveMatch(Characters(Folded(keyword)), 0, Characters(word), 0);
}

// The words of a word list file, read from its bytes: after the 2-byte count, a length byte
// and that many bytes, to the end of the file.
std::vector<std::string> WordListWords(const std::string& host_path) {
  const std::string bytes = testing_support::ReadBytes(host_path);
  std::vector<std::string> words;
  for (std::size_t at = 2; at < bytes.size();) {
    const std::size_t length = static_cast<unsigned char>(bytes[at]);
    words.push_back(bytes.substr(at + 1, length));
    at += 1 + length;
  }
  return words;
}

struct Place {
  std::int16_t file_id;
  std::int32_t offset;
  auto operator<=>(const Place&) const = default;
};

// What the search should give, computed from the models.
struct Expected {
  std::vector<std::vector<std::string>> words;  // per keyword
  std::vector<store::Occurrence> lines;         // the occurrence of each result line
};

class Model {
 public:
  explicit Model(const fs::path& index_directory) {
    list_ = WordListWords((index_directory / "wordlist.qvx").string());
    for (int bucket = 0; bucket < store::kLetterBucketCount; ++bucket) {
      const fs::path file = index_directory / store::LetterIndexFileName(bucket);
      if (!fs::exists(file)) continue;
      for (testing_support::Record& record : testing_support::ReadRecords(file.string())) {
        occurrences_[record.word] = std::move(record.occurrences);
      }
    }
  }

  const std::vector<std::string>& list() const { return list_; }

  Expected Search(const std::vector<std::string>& keywords, const EntryTypeFilter& types) const {
    Expected expected;
    std::vector<std::map<Place, store::Occurrence>> places(keywords.size());
    for (std::size_t k = 0; k < keywords.size(); ++k) {
      const bool pattern = keywords[k].find_first_of("*?") != std::string::npos;
      std::vector<std::string> words;
      for (const std::string& word : list_) {
        if (!Matches(keywords[k], word)) continue;
        std::vector<store::Occurrence> kept;
        for (const store::Occurrence& occurrence : Occurrences(word)) {
          if (types.Keeps(occurrence.entry_type)) kept.push_back(occurrence);
        }
        if (pattern && kept.empty()) continue;
        words.push_back(word);
        for (const store::Occurrence& occurrence : kept) {
          places[k].try_emplace(Place{occurrence.file_id, occurrence.offset}, occurrence);
          if (keywords.size() == 1) expected.lines.push_back(occurrence);
        }
      }
      if (!pattern && words.empty()) words.push_back(Folded(keywords[k]));
      expected.words.push_back(std::move(words));
    }
    if (keywords.size() > 1) {
      for (const auto& [place, occurrence] : places[0]) {
        bool everywhere = true;
        for (std::size_t k = 1; k < keywords.size(); ++k) {
          everywhere = everywhere && places[k].contains(place);
        }
        if (everywhere) expected.lines.push_back(occurrence);
      }
    }
    return expected;
  }

 private:
  std::vector<store::Occurrence> Occurrences(const std::string& word) const {
    const auto found = occurrences_.find(word);
    return found == occurrences_.end() ? std::vector<store::Occurrence>{} : found->second;
  }

  std::vector<std::string> list_;
  std::map<std::string, std::vector<store::Occurrence>> occurrences_;
};

// The result line of an occurrence, cut from the source file's bytes: from its offset to the
// line feed, a carriage return before it left out.
std::string SourceLine(platform::Profile& profile, const store::Occurrence& occurrence,
                       bool tag_form) {
  const std::string path = building::SourceFileRegistry::SourcePathOf(profile, occurrence.file_id);
  const std::string bytes = testing_support::ReadBytes(platform::ResolveHostPath(path));
  std::string line = bytes.substr(static_cast<std::size_t>(occurrence.offset));
  line = line.substr(0, line.find('\n') == std::string::npos ? line.size() : line.find('\n') + 1);
  if (line.size() >= 2 && line[line.size() - 2] == '\r') line.erase(line.size() - 2, 1);
  if (!tag_form) return line;
  char tag[32];
  std::snprintf(tag, sizeof tag, "(%7d)", occurrence.line_number);
  return path + tag + line;
}

// --- the fixture ---------------------------------------------------------------------------------

class IndexSearchCommandTest : public ::testing::Test {
 protected:
  IndexSearchCommandTest() : idx(fixture.Folder("idx")) {}

  fs::path IndexPath() const { return fixture.temp.path() / "idx"; }

  void BuildGeneric(const std::string& dic, const std::string& files) {
    building::JapEngValues values;
    values.m_dirName = dic;
    values.m_fileName = files;
    values.m_indexDir = idx;
    values.m_mode = building::BuildMode::kGeneric;
    values.m_section = "Generic";
    values.Save(fixture.app());
    ASSERT_TRUE(shell::BuildGeneric(fixture.context, values).finished);
  }

  SearchOutcome Run(const std::vector<std::string>& keywords, EntryTypeFilter types = {},
                    SearchRequest::Output output = SearchRequest::Output::kLines,
                    bool tag_form = false, std::size_t max_words = 0) {
    SearchRequest request;
    request.keywords = keywords;
    request.types = types;
    request.output = output;
    request.tag_form = tag_form;
    request.max_words = max_words;
    return RunIndexSearch(fixture.context, request);
  }

  std::vector<std::string> Lines() const {
    return {fixture.document.lines().begin(), fixture.document.lines().end()};
  }

  // Runs the search and compares everything it gives with the model's answer.
  void ExpectAsModel(const Model& model, const std::vector<std::string>& keywords,
                     const EntryTypeFilter& types = {}, bool tag_form = false) {
    std::string trace;
    for (const std::string& keyword : keywords) trace += keyword + " ";
    SCOPED_TRACE("keywords: " + trace + (tag_form ? "(tag form)" : ""));
    const Expected expected = model.Search(keywords, types);
    const SearchOutcome outcome = Run(keywords, types, SearchRequest::Output::kLines, tag_form);
    ASSERT_TRUE(outcome.ran);
    EXPECT_FALSE(outcome.unread);
    EXPECT_FALSE(outcome.too_many_words_keyword);
    std::vector<std::vector<std::string>> words;
    for (const std::vector<query::MatchedWord>& keyword : outcome.words) {
      words.emplace_back();
      for (const query::MatchedWord& word : keyword) words.back().push_back(word.word);
    }
    EXPECT_EQ(words, expected.words);
    std::vector<std::string> want;
    for (const store::Occurrence& occurrence : expected.lines) {
      want.push_back(SourceLine(fixture.app(), occurrence, tag_form));
    }
    EXPECT_EQ(Lines(), want);
    std::vector<store::Occurrence> hits;
    for (const query::SearchHit& hit : outcome.hits) hits.push_back(hit.occurrence);
    EXPECT_EQ(hits, expected.lines);
    // The counts are those of the same search.
    const SearchOutcome counts = Run(keywords, types, SearchRequest::Output::kCounts);
    std::size_t counted = counts.hits.size();
    if (keywords.size() == 1) {
      counted = 0;
      for (const query::MatchedWord& word : counts.words.at(0)) counted += word.occurrences.size();
    }
    EXPECT_EQ(counted, expected.lines.size());
    EXPECT_EQ(fixture.context.busy(), 0);
    EXPECT_TRUE(fixture.document.CanClose());
  }

  CommandFixture fixture;
  std::string idx;
};

EntryTypeFilter Keeping(std::initializer_list<std::uint8_t> types) {
  EntryTypeFilter filter;
  for (std::uint8_t type : types) filter.Keep(type);
  return filter;
}

// --- the shipped samples -------------------------------------------------------------------------

TEST_F(IndexSearchCommandTest, EveryKindOfSearchOnTheEnglishJapaneseSamplesIsTheModels) {
  building::FengDicValues values;
  values.m_directory = platform::ProgramPathOfHost(INDEXER_SAMPLES_DIR "/ej") + "\\";
  values.m_fileNames = "FENG5*.*";
  values.m_tech = "FENTEC.TXT";
  values.m_proper = "FENGKOYU.TXT";
  values.m_ryaku = "FENGRYAK.TXT";
  values.m_hoi = "FENGHOI.TXT";
  values.m_biling = "BILING.TXT";
  values.m_indexDir = idx;
  values.Save(fixture.app());
  ASSERT_TRUE(shell::BuildEnglishJapanese(fixture.context, values).finished);
  const Model model(IndexPath());
  ASSERT_GT(model.list().size(), 50u);

  const std::vector<std::vector<std::string>> searches = {
      {"apple"}, {"Apple"},   {"a*"},   {"*e"},        {"*an*"},      {"?e?"},         {"s*e*"},
      {"*"},     {"nothing"}, {"zzz*"}, {"the", "a*"}, {"a*", "the"}, {"pen", "this"}, {"*", "*"},
  };
  const std::vector<EntryTypeFilter> filters = {{},           Keeping({0}),    Keeping({2}),
                                                Keeping({3}), Keeping({0, 3}), Keeping({4})};
  for (const EntryTypeFilter& types : filters) {
    for (const std::vector<std::string>& keywords : searches) ExpectAsModel(model, keywords, types);
  }
  ExpectAsModel(model, {"a*"}, {}, true);
  ExpectAsModel(model, {"the", "*s"}, Keeping({3}), true);

  // The kinds are kept apart: the bilingual corpus alone has type 3.
  const SearchOutcome bilingual = Run({"*"}, Keeping({3}), SearchRequest::Output::kLines);
  ASSERT_FALSE(bilingual.hits.empty());
  for (const query::SearchHit& hit : bilingual.hits) EXPECT_EQ(hit.occurrence.entry_type, 3);
}

TEST_F(IndexSearchCommandTest, SearchesOfTheJapaneseEnglishAndGenericSamplesAreTheModels) {
  for (const char* kind : {"je", "generic"}) {
    SCOPED_TRACE(kind);
    BuildGeneric(platform::ProgramPathOfHost(std::string(INDEXER_SAMPLES_DIR "/") + kind) + "\\",
                 "*.TXT");
    const Model model(IndexPath());
    for (const std::vector<std::string>& keywords : std::vector<std::vector<std::string>>{
             {"*"}, {"t*"}, {"*ing"}, {"?o*"}, {"the", "*e"}, {"*", "t*"}}) {
      ExpectAsModel(model, keywords);
      ExpectAsModel(model, keywords, Keeping({0}));
    }
  }
}

// --- generated text with awkward words -----------------------------------------------------------

// Lines of words drawn from a vocabulary of awkward words, with the same generator every time.
class AwkwardText {
 public:
  AwkwardText() {
    vocabulary_ = {"don't",        "rock'n'roll", "o'clock",        "'tis",       "3.14",
                   "1.2.3",        "v2.0",        "10.5",           "Apple",      "apple",
                   "APPLES",       "applesauce",  "pineapple",      "a",          "I",
                   "ab",           "ba",          Sjis("ｱｲｳ"),      Sjis("ｶﾀｶﾅ"), Sjis("ｶﾅ"),
                   Sjis("りんご"), Sjis("ヂャ"),  Sjis("アップル"), Sjis("表示"), "x-ray",
                   "e-mail",       "#tag",        "_under"};
    // Words of 254 bytes are the longest an index holds; 255 bytes are left out of it.
    vocabulary_.push_back("long" + std::string(250, 'g'));
    vocabulary_.push_back("long" + std::string(249, 'h') + "z");
    vocabulary_.push_back("long" + std::string(251, 'k'));
  }

  std::string File(unsigned seed, int lines) {
    std::mt19937 random(seed);
    std::string text;
    for (int line = 0; line < lines; ++line) {
      const int words = 1 + static_cast<int>(random() % 5);
      for (int word = 0; word < words; ++word) {
        if (word != 0) text += ' ';
        text += vocabulary_[random() % vocabulary_.size()];
      }
      text += "\r\n";
    }
    return text;
  }

 private:
  std::vector<std::string> vocabulary_;
};

TEST_F(IndexSearchCommandTest, SearchesOfGeneratedTextWithAwkwardWordsAreTheModels) {
  AwkwardText text;
  fixture.WriteFile("gen/ONE.TXT", text.File(1, 300));
  fixture.WriteFile("gen/TWO.TXT", text.File(2, 300));
  BuildGeneric(fixture.Folder("gen"), "*.TXT");
  const Model model(IndexPath());
  // The 254-byte word is indexed, the 255-byte one is not.
  EXPECT_NE(std::find(model.list().begin(), model.list().end(), "long" + std::string(250, 'g')),
            model.list().end());
  EXPECT_EQ(std::find(model.list().begin(), model.list().end(), "long" + std::string(251, 'k')),
            model.list().end());

  const std::vector<std::vector<std::string>> searches = {
      {"don't"},
      {"DON'T"},
      {"*'*"},
      {"rock'n'roll"},
      {"o'*"},
      {"'tis"},
      {"3.14"},
      {"*.*"},
      {"1.?.3"},
      {"v?.0"},
      {"?0.5"},
      {"apple*"},
      {"*APPLE*"},
      {"a?"},
      {"?"},
      {"??"},
      {Sjis("ｶ*")},
      {Sjis("*ﾅ")},
      {Sjis("ｶ?ｶ?")},
      {Sjis("*ン*")},
      {Sjis("?ャ")},
      // ヂ is 0x83 0x61: its second byte is the letter a, which a pattern never matches.
      {"*a"},
      {Sjis("*ャ")},
      {Sjis("り*")},
      {Sjis("??")},
      {Sjis("表示")},
      {"long" + std::string(250, 'g')},
      {"long*"},
      {"*z"},
      {"long" + std::string(249, '?') + "z"},
      {"long" + std::string(251, 'k')},
      {"x-ray"},
      {"*-*"},
      {"#tag"},
      {"_*"},
      {"apple", "don't"},
      {"*apple*", "3.14", "a"},
      {Sjis("ｶﾅ"), "i"},
      {"long*", "*a*"},
  };
  for (const std::vector<std::string>& keywords : searches) ExpectAsModel(model, keywords);
  ExpectAsModel(model, {"*apple*", "a*"}, {}, true);

  // Random patterns made from the words of the list.
  std::mt19937 random(7);
  for (int i = 0; i < 60; ++i) {
    std::vector<std::string> characters = Characters(model.list()[random() % model.list().size()]);
    std::string pattern;
    for (const std::string& character : characters) {
      const unsigned roll = random() % 8;
      if (roll == 0) {
        pattern += '*';
      } else if (roll == 1) {
        pattern += '?';
      } else if (roll != 2) {
        pattern += character;
      }
    }
    if (pattern.empty()) pattern = "?*";
    ExpectAsModel(model, {pattern});
  }
}

// --- word lists that cannot be used --------------------------------------------------------------

TEST_F(IndexSearchCommandTest, AWordListThatIsMissingOlderOrDamagedIsNotReadAndTheIndexIsUsed) {
  AwkwardText text;
  fixture.WriteFile("gen/ONE.TXT", text.File(3, 200));
  BuildGeneric(fixture.Folder("gen"), "*.TXT");
  const Model model(IndexPath());
  const fs::path list = IndexPath() / "wordlist.qvx";
  const std::string bytes = testing_support::ReadBytes(list.string());
  const std::vector<std::string> keywords = {"*p*"};
  const Expected expected = model.Search(keywords, {});
  ASSERT_FALSE(expected.lines.empty());

  auto check = [&](std::optional<query::IndexSearch::WordListProblem> problem) {
    const SearchOutcome outcome = Run(keywords);
    EXPECT_EQ(outcome.word_list_problem, problem);
    std::vector<store::Occurrence> hits;
    for (const query::SearchHit& hit : outcome.hits) hits.push_back(hit.occurrence);
    EXPECT_EQ(hits, expected.lines);
    // A pattern whose words are all in one bucket reads only that part of the index.
    const SearchOutcome prefix = Run({"a*"}, {}, SearchRequest::Output::kWords);
    EXPECT_EQ(prefix.words.at(0).size(), model.Search({"a*"}, {}).words.at(0).size());
  };
  check(std::nullopt);

  fs::remove(list);
  check(query::IndexSearch::WordListProblem::kMissing);

  // An empty list older than the letter files: its words would find nothing.
  testing_support::WriteBytes(list.string(), std::string("\0\0", 2));
  fs::last_write_time(list, fs::last_write_time(IndexPath() / "$$TMP$$.A") - std::chrono::hours(1));
  check(query::IndexSearch::WordListProblem::kOlderThanIndex);

  // A list cut inside a word.
  testing_support::WriteBytes(list.string(), bytes.substr(0, bytes.size() - 2));
  check(query::IndexSearch::WordListProblem::kDamaged);
  testing_support::WriteBytes(list.string(), std::string("\x01", 1));
  check(query::IndexSearch::WordListProblem::kDamaged);

  // A search without a pattern needs no word list.
  EXPECT_FALSE(Run({"apple"}).word_list_problem);
}

// --- limits, messages, busy flags ----------------------------------------------------------------

TEST_F(IndexSearchCommandTest, APatternOfTooManyWordsIsRefusedBeforeAnythingIsLookedUp) {
  AwkwardText text;
  fixture.WriteFile("gen/ONE.TXT", text.File(4, 100));
  BuildGeneric(fixture.Folder("gen"), "*.TXT");
  const Model model(IndexPath());
  const std::size_t all = model.list().size();
  fixture.document.lines().AddTail("earlier\n");

  SearchOutcome outcome = Run({"apple", "*"}, {}, SearchRequest::Output::kLines, false, all - 1);
  EXPECT_EQ(outcome.too_many_words_keyword, "*");
  EXPECT_EQ(outcome.too_many_words, all);
  EXPECT_TRUE(outcome.words.empty());
  EXPECT_TRUE(Lines().empty());  // the view no longer shows the earlier lines as this search's
  EXPECT_EQ(fixture.context.busy(), 0);

  outcome = Run({"*"}, {}, SearchRequest::Output::kWords, false, all);
  EXPECT_FALSE(outcome.too_many_words_keyword);
  EXPECT_EQ(outcome.words.at(0).size(), all);
  EXPECT_EQ(TooManyWordsMessage("a*", 1234, 1000),
            Sjis("a* に一致する単語が多すぎます (1234 語、上限 1000 語)。"
                 "もっと絞り込んだキーワードにしてください。"));
}

TEST_F(IndexSearchCommandTest, OutcomesOfIndexesThatCannotBeReadAndCommandsThatRun) {
  // An index directory that does not exist.
  fixture.app().WriteString("Current", "IndexDir", idx + "MISSING\\");
  SearchOutcome outcome = Run({"a*"});
  ASSERT_TRUE(outcome.unreadable_index);
  EXPECT_NE(outcome.unreadable_index->find("does not exist"), std::string::npos);

  // A letter index file of another version: the test search's message, with its icon.
  fixture.app().WriteString("Current", "IndexDir", idx);
  fixture.WriteFile("idx/$$TMP$$.A", std::string("\x03", 1));
  const std::size_t before = fixture.ui.events().size();
  outcome = Run({"apple"});
  EXPECT_TRUE(outcome.unsupported_index_file);
  EXPECT_EQ(std::vector<std::string>(fixture.ui.events().begin() + static_cast<long>(before),
                                     fixture.ui.events().end()),
            (std::vector<std::string>{"warning: " + UnsupportedIndexFormatMessage(), "beep"}));

  // A letter file that does not exist in a readable directory: nothing found, no error.
  fs::remove(IndexPath() / "$$TMP$$.A");
  outcome = Run({"apple"}, {}, SearchRequest::Output::kCounts);
  EXPECT_FALSE(outcome.unreadable_index);
  ASSERT_EQ(outcome.words.size(), 1u);
  ASSERT_EQ(outcome.words[0].size(), 1u);  // the keyword, with no line
  EXPECT_TRUE(outcome.words[0][0].occurrences.empty());

  // While a command runs nothing happens; without a keyword neither.
  fixture.context.busy_flag() = 1;
  EXPECT_FALSE(Run({"apple"}).ran);
  fixture.context.busy_flag() = 0;
  EXPECT_FALSE(Run({}).ran);
}

TEST_F(IndexSearchCommandTest, AListingStopsAtASourceFileThatCannotBeReadAndKeepsItsLines) {
  fixture.WriteFile("gen/A.TXT", "apple one\r\napple two\r\n");
  fixture.WriteFile("gen/B.TXT", "apple three\r\n");
  BuildGeneric(fixture.Folder("gen"), "*.TXT");
  fs::remove(fixture.temp.path() / "gen" / "B.TXT");
  const SearchOutcome outcome = Run({"app*"});
  ASSERT_TRUE(outcome.unread);
  EXPECT_EQ(outcome.unread->file_id, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"apple one\n", "apple two\n"}));
  EXPECT_EQ(outcome.hits.size(), 2u);  // line i is hit i's
}

TEST(SplitKeywordsTest, KeywordsAreSeparatedByWhiteSpaceAndTheFullWidthSpace) {
  EXPECT_EQ(SplitKeywords("  apple\tred  "), (std::vector<std::string>{"apple", "red"}));
  EXPECT_EQ(SplitKeywords(Sjis("りんご　赤 *s")),
            (std::vector<std::string>{Sjis("りんご"), Sjis("赤"), "*s"}));
  // 0x81 0x40 inside another character is no space: 0x81 0x81 is one character, then 0x40.
  EXPECT_EQ(SplitKeywords("\x81\x81\x40"), (std::vector<std::string>{"\x81\x81\x40"}));
  EXPECT_TRUE(SplitKeywords(" \r\n").empty());
}

}  // namespace
}  // namespace shell

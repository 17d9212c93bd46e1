// End-to-end tests of the builds: fixture dictionaries in code page 932 with CR LF, a temporary
// profile, the recording user interface, and the finished index read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "building/feng_dic_values.h"
#include "building/jap_eng_values.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/message_pump.h"
#include "platform/shift_jis.h"
#include "shell/english_japanese_build.h"
#include "shell/merge_command.h"
#include "shell/single_phase_build.h"
#include "store/index_file_reader.h"
#include "store/index_file_writer.h"
#include "store/letter_bucket.h"
#include "testing/command_fixture.h"
#include "ui/progress_window.h"
#include "ui/recording_user_interface.h"

namespace shell {
namespace {

using building::FengDicValues;
using building::JapEngValues;
using testing_support::CommandFixture;
using testing_support::Sjis;

// One occurrence read back from a finished index: file ID, byte offset, line number and entry
// type. The defaulted == lets whole vectors be compared in EXPECT_EQ.
struct Occ {
  int file_id;
  int offset;
  int line_number;
  int entry_type;
  friend bool operator==(const Occ&, const Occ&) = default;
};

// Lets gtest print an Occ readably in failure output.
void PrintTo(const Occ& o, std::ostream* os) {
  *os << "{file " << o.file_id << ", " << o.offset << ", line " << o.line_number << ", type "
      << o.entry_type << "}";
}

class BuildTest : public ::testing::Test {
 protected:
  // fixture is declared before dic and idx, so it is constructed first and Folder can be called in
  // their initializers.
  BuildTest() : dic(fixture.Folder("dic")), idx(fixture.Folder("idx")) {}

  // The English-Japanese dialog's values for the fixture's folders, saved as its OK does.
  FengDicValues FengValues(std::string general, std::string tech = "", std::string biling = "") {
    FengDicValues values;
    // dic and idx are read when this is called, so a test can reassign them first to point a build
    // elsewhere.
    values.m_directory = dic;
    values.m_indexDir = idx;
    values.m_fileNames = std::move(general);
    values.m_tech = std::move(tech);
    values.m_biling = std::move(biling);
    values.Save(fixture.app());
    // Clearing after Save drops the dialog's own writes from the record. Later checks of writes()
    // then see only what the build wrote, as the tests that compare it exactly rely on.
    fixture.profiles.Clear();
    return values;
  }

  JapEngValues JapEngValuesFor(building::BuildMode mode, std::string file_name) {
    // Starts from what the profile holds for this mode, then overrides only the directory, file
    // name and index directory.
    JapEngValues values = JapEngValues::Load(fixture.app(), mode);
    values.m_dirName = dic;
    values.m_fileName = std::move(file_name);
    values.m_indexDir = idx;
    values.Save(fixture.app());
    fixture.profiles.Clear();
    return values;
  }

  void WriteSource(const std::string& name, std::string_view utf8) {
    // Converts to code page 932 so the file holds the bytes a real dictionary would.
    fixture.WriteFile("dic/" + name, Sjis(utf8));
  }

  // Every word of the finished index in idx/, with its occurrences.
  std::map<std::string, std::vector<Occ>> FinishedIndex() {
    std::map<std::string, std::vector<Occ>> words;
    // Walks every letter bucket and skips those with no file, since empty buckets get none.
    for (int bucket = 0; bucket < store::kLetterBucketCount; ++bucket) {
      const std::string path = idx + store::LetterIndexFileName(bucket);
      if (!platform::FileExists(path)) continue;
      platform::File file = platform::File::OpenForReading(path);
      store::IndexFileReader reader(file);
      EXPECT_TRUE(reader.ReadVersion());
      while (reader.NextRecord()) {
        // Words are merged across buckets in a map. Occurrences keep the order in which the file
        // lists them.
        std::vector<Occ>& occurrences = words[std::string(reader.word())];
        store::Occurrence o;
        while (reader.NextOccurrence(o)) {
          occurrences.push_back({o.file_id, o.offset, o.line_number, o.entry_type});
        }
      }
    }
    return words;
  }

  std::string Registered(int file_id) {
    // An unregistered file ID reads back as the empty default.
    return fixture.app().GetString("FileID", std::to_string(file_id), "");
  }

  // The progress texts shown for the source files, in order.
  std::vector<std::string> ScannedPaths() {
    std::vector<std::string> paths;
    const std::string prefix = "progress 107: ";
    for (const std::string& event : fixture.ui.events()) {
      // Progress field 107 carries the source path being scanned. Its end-of-work text is left out
      // so only paths remain.
      if (event.starts_with(prefix) && event != prefix + Sjis("作業終了")) {
        paths.push_back(event.substr(prefix.size()));
      }
    }
    return paths;
  }

  // Records the names the build's listing of partial index files finds.
  void RecordPartialFileListing() {
    fixture.context.SetFileLister([this](std::string_view pattern) {
      // Delegates to the real lister and only keeps the names when the pattern is the one for
      // partial index files.
      auto names = shell::ListMatchingFiles(pattern);
      if (pattern.ends_with("IDX_TEST.*")) listed_partial_files = names->names;
      return names;
    });
  }

  CommandFixture fixture;
  std::string dic;
  std::string idx;
  std::vector<std::string> listed_partial_files;
};

TEST_F(BuildTest, EnglishJapaneseBuildFromDialogValuesToFinishedIndex) {
  WriteSource("FENG5A.TXT", "■apple : りんご\r\n");
  WriteSource("feng5b.txt", "■banana : バナナ◆note\r\n* see apple\r\n");
  WriteSource("FENTEC.TXT", "■compiler : コンパイラ\r\n");
  WriteSource("BILING.TXT", "Dogs and cats. : 犬 cat\r\n");
  WriteSource("OTHER.TXT", "■other : ignored\r\n");
  // General, technical and bilingual patterns. OTHER.TXT matches none of them, so it never
  // appears.
  const FengDicValues values = FengValues("FENG5*.*", "FENTEC*.*", "BILING.TXT");

  EXPECT_TRUE(BuildEnglishJapanese(fixture.context, values).finished);

  const std::string upper_dic = platform::UpperCased(dic);
  // File IDs follow this order: general matches, then technical, then bilingual. feng5b.txt is
  // listed upper-cased.
  const std::vector<std::string> sources = {upper_dic + "FENG5A.TXT", upper_dic + "FENG5B.TXT",
                                            upper_dic + "FENTEC.TXT", upper_dic + "BILING.TXT"};
  const std::string upper_idx = platform::UpperCased(idx);
  std::vector<std::string> expected_events = {"progress created"};
  for (int id = 0; id < 4; ++id) {
    char partial[32];
    // Each file's partial index is named after its file ID, zero-padded to three digits; ID 2
    // gives IDX_TEST.002.
    std::snprintf(partial, sizeof partial, "IDX_TEST.%03d", id);
    expected_events.push_back("progress 107: " + sources[id]);
    expected_events.push_back("progress 108: " + upper_idx + partial);
  }
  for (
      const char* event :
      {"progress 107: 作業終了", "progress 108: 作業終了",
       "progress 123: 現在アルファベットごとにインデックスをまとめています(^_^;)まだまだかかります",
       "progress destroyed", "beep", "message: Finished!"}) {
    expected_events.push_back(Sjis(event));
  }
  EXPECT_EQ(fixture.ui.events(), expected_events);

  // The amounts: the bytes of the sources scanned, 0 first, then after each file; then
  // consolidation's, from 0 up to twice the partial files' bytes.
  std::uint64_t source_bytes = 0;
  // Sums the real sizes on disk so the check does not depend on how the text is encoded.
  for (const char* name : {"FENG5A.TXT", "feng5b.txt", "FENTEC.TXT", "BILING.TXT"}) {
    source_bytes += std::filesystem::file_size(fixture.temp.path() / "dic" / name);
  }
  const auto& amounts = fixture.ui.progress_amounts();
  ASSERT_FALSE(amounts.empty());
  EXPECT_EQ(amounts[0].first, 0u);
  // Consolidation restarts the amount at 0. The first 0 after the opening one marks where it
  // begins, and the entry just before it must be the scan's total over total.
  const auto consolidation = std::find_if(amounts.begin() + 1, amounts.end(),
                                          [](const auto& amount) { return amount.first == 0; });
  ASSERT_NE(consolidation, amounts.end());
  EXPECT_EQ(consolidation[-1], std::make_pair(source_bytes, source_bytes));
  EXPECT_EQ(amounts.back().first, amounts.back().second);
  EXPECT_GT(amounts.back().second, 0u);
  // Apart from that one restart, amounts never go down.
  for (auto at = amounts.begin() + 1; at != amounts.end(); ++at) {
    if (at != consolidation) {
      EXPECT_GE(at->first, at[-1].first) << at - amounts.begin();
    }
  }

  // Registration after every file, then the lengths.
  const std::string table = idx + "qvxindex.ini";
  std::vector<std::string> expected_writes;
  // For each file: the application profile, then the index directory's table, then a flush, so a
  // crash mid-build keeps the registrations already made.
  for (int id = 0; id < 4; ++id) {
    const std::string entry = "[FileID] " + std::to_string(id) + "=" + sources[id];
    expected_writes.push_back("app WriteString " + entry);
    expected_writes.push_back(table + " WriteString " + entry);
    expected_writes.push_back(table + " Flush");
  }
  // All four names are 10 bytes, so the longest full path is the upper-cased directory plus 10.
  const std::string longest = std::to_string(upper_dic.size() + 10);
  expected_writes.push_back("app WriteInt [Length] MaxFullPath=" + longest);
  expected_writes.push_back(table + " WriteString [Length] MaxFullPath=" + longest);
  expected_writes.push_back("app WriteString [Length] MaxFilename=10");
  expected_writes.push_back(table + " WriteString [Length] MaxFilename=10");
  expected_writes.push_back(table + " Flush");
  EXPECT_EQ(fixture.profiles.writes(), expected_writes);

  const std::map<std::string, std::vector<Occ>> expected_index = {
      {"apple", {{0, 0, 1, 0}, {1, 25, 2, 2}}},
      {"banana", {{1, 0, 1, 0}}},
      {"see", {{1, 25, 2, 2}}},
      {"compiler", {{2, 0, 1, 0}}},
      {Sjis("犬"), {{3, 0, 1, 3}}},
      {"cat", {{3, 0, 1, 3}}},
  };
  EXPECT_EQ(FinishedIndex(), expected_index);
  for (int id = 0; id < 4; ++id) {
    EXPECT_EQ(Registered(id), sources[id]);
    EXPECT_FALSE(fixture.Exists("idx/IDX_TEST.00" + std::to_string(id)));
  }
  EXPECT_FALSE(fixture.Exists("idx/$$TMP$$._"));  // empty buckets get no file
  EXPECT_TRUE(fixture.Exists("idx/wordlist.qvx"));
  // The busy counts return to 0 and the in-memory index is emptied once the build is done.
  EXPECT_EQ(fixture.context.busy(), 0);
  EXPECT_EQ(fixture.document.busy(), 0);
  EXPECT_TRUE(fixture.document.index().IsEmpty());
}

TEST_F(BuildTest, LengthsAreThoseOfTheLongestPathAndName) {
  testing_support::ScopedCurrentDirectory cwd(fixture.temp.path());
  fixture.WriteFile("AB/DIC/FENG5A.TXT", "apple\r\n");
  fixture.WriteFile("AB/DIC/FENTEC.TXT", "tech\r\n");
  // The registered path stays relative as given. "AB\DIC\" is 7 bytes plus the 10-byte name,
  // giving 17.
  dic = "AB\\DIC\\";  // relative: C:\DIC\FENG5A.TXT has the same lengths
  BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT", "FENTEC.TXT"));
  EXPECT_EQ(fixture.app().GetString("Length", "MaxFullPath", ""), "17");
  EXPECT_EQ(fixture.app().GetString("Length", "MaxFilename", ""), "10");
  EXPECT_EQ(Registered(0), "AB\\DIC\\FENG5A.TXT");
}

TEST_F(BuildTest, AnEmptyFileIsRegisteredWithoutPartialFileAndATwiceMatchedFileIsScannedTwice) {
  WriteSource("FENG5A.TXT", "■apple : りんご\r\n");
  WriteSource("FENG5B.TXT", "");
  // FENG5C.TXT is a directory that matches the pattern; it is skipped and takes no file ID.
  std::filesystem::create_directories(fixture.temp.path() / "dic/FENG5C.TXT");  // not a file
  RecordPartialFileListing();
  BuildEnglishJapanese(fixture.context, FengValues("FENG5*.*", "FENG5A.TXT"));

  // FENG5B.TXT is empty and writes no partial file, so only IDs 0 and 2 have one. ID 2 is
  // FENG5A.TXT matched a second time by the technical pattern.
  EXPECT_EQ(listed_partial_files, (std::vector<std::string>{"IDX_TEST.000", "IDX_TEST.002"}));
  EXPECT_EQ(Registered(1), platform::UpperCased(dic) + "FENG5B.TXT");
  EXPECT_EQ(Registered(2), platform::UpperCased(dic) + "FENG5A.TXT");
  EXPECT_EQ(ScannedPaths(), (std::vector<std::string>{platform::UpperCased(dic) + "FENG5A.TXT",
                                                      platform::UpperCased(dic) + "FENG5B.TXT",
                                                      platform::UpperCased(dic) + "FENG5A.TXT"}));
  // The same offset in another file is another occurrence.
  EXPECT_EQ(FinishedIndex()["apple"], (std::vector<Occ>{{0, 0, 1, 0}, {2, 0, 1, 0}}));
  EXPECT_EQ(fixture.ui.messages().back().text, "Finished!");
}

TEST_F(BuildTest, AtMostTwoHundredFilesOverBothPhases) {
  for (int i = 0; i < 205; ++i) {
    char name[32];
    char text[32];
    std::snprintf(name, sizeof name, "FENG5%03d.TXT", i);
    std::snprintf(text, sizeof text, "w%d\r\n", i);
    WriteSource(name, text);
  }
  WriteSource("BILING.TXT", "x : bilingual\r\n");
  const BuildReport report =
      BuildEnglishJapanese(fixture.context, FengValues("FENG5*.*", "", "BILING.TXT"));

  const std::string upper_dic = platform::UpperCased(dic);
  // 205 general files plus one bilingual file are listed.
  EXPECT_EQ(report.listed_files, 206);
  // Files past the 200th are reported in listing order, and the bilingual file is among them
  // because the general phase used up the 200 IDs.
  EXPECT_EQ(report.beyond_limit,
            (std::vector<std::string>{upper_dic + "FENG5200.TXT", upper_dic + "FENG5201.TXT",
                                      upper_dic + "FENG5202.TXT", upper_dic + "FENG5203.TXT",
                                      upper_dic + "FENG5204.TXT", upper_dic + "BILING.TXT"}));
  const std::vector<std::string> scanned = ScannedPaths();
  ASSERT_EQ(scanned.size(), 200u);
  EXPECT_EQ(scanned.back(), platform::UpperCased(dic) + "FENG5199.TXT");
  EXPECT_EQ(Registered(199), platform::UpperCased(dic) + "FENG5199.TXT");
  EXPECT_EQ(Registered(200), "");
  const auto index = FinishedIndex();
  EXPECT_EQ(index.at("w199"), (std::vector<Occ>{{199, 0, 1, 0}}));
  EXPECT_EQ(index.count("w200"), 0u);
  EXPECT_EQ(index.count("bilingual"), 0u);
}

TEST_F(BuildTest, TheFirstBilingualFileAfter199GetsTheLastId) {
  // 199 general files take IDs 0 to 198, leaving exactly one ID for the bilingual phase.
  for (int i = 0; i < 199; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "FENG5%03d.TXT", i);
    WriteSource(name, "w\r\n");
  }
  WriteSource("BILA.TXT", "x : first\r\n");
  WriteSource("BILB.TXT", "x : second\r\n");
  WriteSource("BILC.TXT", "x : third\r\n");
  BuildEnglishJapanese(fixture.context, FengValues("FENG5*.*", "", "BIL*.TXT"));

  EXPECT_EQ(ScannedPaths().size(), 200u);
  // The first bilingual file gets ID 199; BILB and BILC fall beyond the limit.
  EXPECT_EQ(Registered(199), platform::UpperCased(dic) + "BILA.TXT");
  const auto index = FinishedIndex();
  EXPECT_EQ(index.at("first"), (std::vector<Occ>{{199, 0, 1, 3}}));
  EXPECT_EQ(index.count("second"), 0u);
  EXPECT_EQ(Registered(198), platform::UpperCased(dic) + "FENG5198.TXT");
}

TEST_F(BuildTest, APartialFileLeftByAnEarlierRunIsConsolidatedAndDeleted) {
  store::CStringTreeIndex stale;
  stale.Insert("stale", 0, 40, 3, 9);
  // The name matches the IDX_TEST.* listing even though its extension is not a number, so
  // consolidation takes it in and then deletes it.
  store::WriteIndexFile(stale, idx + "IDX_TEST.OLD");
  WriteSource("FENG5A.TXT", "■apple : りんご\r\n");
  BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT"));

  EXPECT_FALSE(fixture.Exists("idx/IDX_TEST.OLD"));
  const auto index = FinishedIndex();
  // The stale word keeps the file ID, offset and line it was written with, next to the new build's
  // apple from file 0.
  EXPECT_EQ(index.at("stale"), (std::vector<Occ>{{9, 40, 3, 0}}));
  EXPECT_EQ(index.at("apple"), (std::vector<Occ>{{0, 0, 1, 0}}));
}

TEST_F(BuildTest, AnEmptyIndexDirectoryKeepsThePartialFilesInTheCurrentDirectory) {
  std::filesystem::create_directories(fixture.temp.path() / "work");
  testing_support::ScopedCurrentDirectory cwd(fixture.temp.path() / "work");
  WriteSource("FENG5A.TXT", "apple\r\n");
  // With no index directory, partial files and the table go to the current directory, here work/.
  idx = "";
  BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT"));

  const BuildReport report = BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT"));

  // Nothing names where the letter files would go, so consolidation does nothing.
  EXPECT_TRUE(fixture.Exists("work/IDX_TEST.000"));
  EXPECT_FALSE(fixture.Exists("work/$$TMP$$.A"));
  EXPECT_EQ(fixture.ui.messages().back().text, "Finished!");
  ASSERT_TRUE(report.failure.has_value());
  EXPECT_EQ(report.failure->kind, BuildFailure::Kind::kNoIndexDirectory);
  // The bare "qvxindex.ini" beside the application profile took the registration, and since no
  // index came of it, what it held before is back (nothing: an empty value).
  const std::string registration = "[FileID] 0=" + platform::UpperCased(dic) + "FENG5A.TXT";
  const std::vector<std::string> writes = fixture.profiles.writes();
  EXPECT_NE(std::find_if(writes.begin(), writes.end(),
                         [&](const std::string& write) {
                           return write.ends_with(registration) &&
                                  write.starts_with("qvxindex.ini");
                         }),
            writes.end());
  // The table holds the key with an empty value, not no key at all.
  EXPECT_NE(fixture.ReadFile("qvxindex.ini").find("0=\r\n"), std::string::npos);
  // The empty string rather than the "-" default shows the key is present but empty.
  EXPECT_EQ(fixture.app().GetString("FileID", "0", "-"), "");
}

// What the window passes over in silence is in the build's report. Names that one upper-cased
// path stands for, names that hold a backslash and paths the source-file table cannot give back
// are refused before the build: not scanned, not registered, no file ID. A listed file that
// cannot be opened is registered without words.
TEST_F(BuildTest, TheReportNamesWhatTheBuildPassedOver) {
  WriteSource("a.txt", "lower\r\n");
  WriteSource("A.TXT", "upper\r\n");
  WriteSource("b\\c.txt", "hidden behind a backslash\r\n");
  WriteSource("line\nbreak.txt", "broken\r\n");
  WriteSource("blank.txt ", "blank\r\n");
  // The full path is dic.size() + (250 - dic.size()) + 4 = 254 bytes, within the 259 the table can
  // hold.
  WriteSource(std::string(250 - dic.size(), 'L') + ".TXT", "long\r\n");
  WriteSource("PLAIN.TXT", "plain\r\n");
  WriteSource("ZEBRA.TXT", "zebra\r\n");
  // A name listed that is gone when it is to be scanned.
  fixture.context.SetFileLister([](std::string_view pattern) {
    std::optional<platform::FileListing> listing = ListMatchingFiles(pattern);
    // GONE.TXT is inserted at position 3 of every source listing but not of the partial-file
    // listing. That gives 8 written files plus GONE, the 9 listed_files.
    if (!pattern.ends_with("IDX_TEST.*"))
      listing->names.insert(listing->names.begin() + 3, "GONE.TXT");
    return listing;
  });
  BuildReport report = BuildEnglishJapanese(fixture.context, FengValues("*.*"));
  EXPECT_TRUE(report.finished);
  EXPECT_TRUE(report.consolidated);
  EXPECT_FALSE(report.ScannedEveryFile());
  EXPECT_EQ(report.listed_files, 9);
  EXPECT_EQ(report.same_upper_case_names,
            (std::vector<std::pair<std::string, std::string>>{{dic + "A.TXT", dic + "a.txt"}}));
  EXPECT_EQ(report.names_with_backslash, std::vector<std::string>{dic + "b\\c.txt"});
  const std::string upper_dic = platform::UpperCased(dic);
  ASSERT_EQ(report.unregistrable_paths.size(), 2u);
  EXPECT_EQ(report.unregistrable_paths[0].path, upper_dic + "BLANK.TXT ");
  EXPECT_EQ(report.unregistrable_paths[0].reason,
            "its name ends in a blank, which the source-file table does not keep");
  EXPECT_EQ(report.unregistrable_paths[1].path, upper_dic + "LINE\nBREAK.TXT");
  EXPECT_EQ(report.unregistrable_paths[1].reason,
            "its name holds a line break, which the source-file table cannot hold");
  ASSERT_EQ(report.unopened_sources.size(), 1u);
  EXPECT_EQ(report.unopened_sources[0].path, upper_dic + "GONE.TXT");
  EXPECT_EQ(report.unopened_sources[0].error_number, ENOENT);
  EXPECT_TRUE(report.unreadable_directories.empty());
  EXPECT_TRUE(report.earlier_partial_files.empty());

  // The long name fits (250 bytes); the files refused took no file ID.
  const std::string long_path = upper_dic + std::string(250 - dic.size(), 'L') + ".TXT";
  // Only four files were scanned. GONE.TXT still took ID 0 and was registered without words, so
  // PLAIN.TXT is ID 2.
  EXPECT_EQ(ScannedPaths(),
            (std::vector<std::string>{upper_dic + "GONE.TXT", long_path, upper_dic + "PLAIN.TXT",
                                      upper_dic + "ZEBRA.TXT"}));
  EXPECT_EQ(Registered(0), upper_dic + "GONE.TXT");
  EXPECT_EQ(Registered(3), upper_dic + "ZEBRA.TXT");
  const auto index = FinishedIndex();
  for (const char* refused : {"lower", "upper", "hidden", "broken", "blank"}) {
    EXPECT_EQ(index.count(refused), 0u) << refused;
  }
  EXPECT_EQ(index.at("plain"), (std::vector<Occ>{{2, 0, 1, 0}}));
  EXPECT_EQ(index.at("zebra"), (std::vector<Occ>{{3, 0, 1, 0}}));

  // A path one byte longer than a value reads back is refused.
  fixture.context.SetFileLister(ListMatchingFiles);
  std::filesystem::remove_all(fixture.temp.path() / "dic");
  dic = fixture.Folder("dic");
  // The path is dic.size() + (256 - dic.size()) + 4 = 260 bytes, one over the limit. It is the
  // only file, so nothing is consolidated.
  WriteSource(std::string(256 - dic.size(), 'L') + ".TXT", "long\r\n");
  report = BuildEnglishJapanese(fixture.context, FengValues("*.*"));
  ASSERT_EQ(report.unregistrable_paths.size(), 1u);
  EXPECT_EQ(report.unregistrable_paths[0].path.size(), 260u);
  EXPECT_EQ(report.unregistrable_paths[0].reason,
            "its path is longer than the 259 bytes the source-file table can hold");
  EXPECT_FALSE(report.consolidated);

  // A dictionary directory that does not exist lists nothing, as an empty one, but says so;
  // the window's messages stay those of a build without files.
  dic = fixture.Folder("dic") + "MISSING\\";
  report = BuildEnglishJapanese(fixture.context, FengValues("*.TXT"));
  EXPECT_TRUE(report.finished);
  EXPECT_FALSE(report.consolidated);
  EXPECT_EQ(report.listed_files, 0);
  ASSERT_EQ(report.unreadable_directories.size(), 1u);
  // The pattern that could not be listed is kept with the reason ENOENT, yet the build still
  // counts as finished.
  EXPECT_EQ(report.unreadable_directories[0].pattern, dic + "*.TXT");
  EXPECT_EQ(report.unreadable_directories[0].error_number, ENOENT);
  EXPECT_EQ(fixture.ui.messages().back().text, "Finished!");
}

// A source file that cannot be opened is named in the report. When nothing came of the build,
// the registrations it made are undone in both source-file tables, so that the index already
// in the directory still names its own source files.
TEST_F(BuildTest, AnUnreadableSourceIsNamedAndABuildOfNothingPutsTheSourceTablesBack) {
  WriteSource("FENG5A.TXT", "apple\r\n");
  // The first build sets up a registered file, a table and a letter file to compare against after
  // the failed build.
  ASSERT_FALSE(BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT")).failure);
  const std::string registered = Registered(0);
  const std::string table_before = fixture.ReadFile("idx/qvxindex.ini");
  const std::string letter_file_before = fixture.ReadFile("idx/$$TMP$$.A");

  // The listing names a file that is gone by the time the build opens it.
  fixture.context.SetFileLister(
      [](std::string_view pattern) -> std::optional<platform::FileListing> {
        if (pattern.ends_with("IDX_TEST.*")) return ListMatchingFiles(pattern);
        // Every source pattern lists only a file that does not exist.
        return platform::FileListing{{"GONE.TXT"}, 0};
      });
  const BuildReport report = BuildEnglishJapanese(fixture.context, FengValues("G*.TXT"));
  ASSERT_EQ(report.unopened_sources.size(), 1u);
  EXPECT_EQ(report.unopened_sources[0].path, platform::UpperCased(dic) + "GONE.TXT");
  EXPECT_EQ(report.unopened_sources[0].error_number, ENOENT);
  ASSERT_TRUE(report.failure.has_value());
  EXPECT_EQ(report.failure->kind, BuildFailure::Kind::kNothingScanned);
  // kNothingScanned names the index directory, the place where no index was made.
  EXPECT_EQ(report.failure->directory, idx);
  // The failed build registered GONE.TXT as ID 0, but undoing that brings back the earlier file's
  // entry, table text and letter file.
  EXPECT_EQ(Registered(0), registered);
  EXPECT_EQ(fixture.ReadFile("idx/qvxindex.ini"), table_before);
  EXPECT_EQ(fixture.ReadFile("idx/$$TMP$$.A"), letter_file_before);
}

TEST_F(BuildTest, ABuildWithNoMatchingFileRecordsZeroLengths) {
  const BuildReport report = BuildEnglishJapanese(fixture.context, FengValues("NOTHING*.*"));
  EXPECT_TRUE(report.finished);
  EXPECT_FALSE(report.consolidated);
  EXPECT_EQ(report.listed_files, 0);
  EXPECT_TRUE(report.unreadable_directories.empty()) << "the directory was read";
  ASSERT_TRUE(report.failure.has_value());
  EXPECT_EQ(report.failure->kind, BuildFailure::Kind::kNoMatchingFile);
  EXPECT_EQ(report.patterns, std::vector<std::string>{dic + "NOTHING*.*"});
  // Both lengths were recorded as 0, then put back as they were (absent: written empty), since
  // the build made no index.
  const std::vector<std::string> writes = fixture.profiles.writes();
  // The zero length was really written, and then restored because no index came of the build.
  EXPECT_NE(std::find(writes.begin(), writes.end(), "app WriteInt [Length] MaxFullPath=0"),
            writes.end());
  EXPECT_EQ(fixture.app().GetString("Length", "MaxFullPath", "-"), "");
  EXPECT_EQ(fixture.app().GetString("Length", "MaxFilename", "-"), "");
  EXPECT_TRUE(ScannedPaths().empty());
  EXPECT_EQ(fixture.ui.messages().back().text, "Finished!");
  // The progress window was created and has been destroyed by the time the message shows.
  EXPECT_FALSE(fixture.ui.progress_window_exists());
}

TEST_F(BuildTest, JapaneseEnglishAndGenericBuildsUseTheirScanners) {
  WriteSource("WAEI.TXT", "あい : love●affection\r\nいぬ : dog\r\n");
  BuildJapaneseEnglish(fixture.context,
                       JapEngValuesFor(building::BuildMode::kJapaneseEnglish, "WAEI.TXT"));
  auto index = FinishedIndex();
  // Japanese-English entries have type 4. Only the English words after the separator and after the
  // black circle are indexed, 3 words in all.
  EXPECT_EQ(index.at("love"), (std::vector<Occ>{{0, 0, 1, 4}}));
  EXPECT_EQ(index.at("affection"), (std::vector<Occ>{{0, 0, 1, 4}}));
  EXPECT_EQ(index.at("dog"), (std::vector<Occ>{{0, 24, 2, 4}}));
  EXPECT_EQ(index.size(), 3u);

  // The generic build indexes every file of *.* alike, binary ones included, with type 0.
  std::filesystem::remove(fixture.temp.path() / "dic/WAEI.TXT");
  std::string archive = "PK\x03\x04 zip";
  // Adds a NUL and other bytes outside text so the file is binary; the generic build still scans
  // it.
  archive += std::string("\0\xff\x1a", 3);
  fixture.WriteFile("dic/archive.zip", archive);
  WriteSource("build.log", "Error : disk full\r\n");
  BuildGeneric(fixture.context, JapEngValuesFor(building::BuildMode::kGeneric, "*.*"));
  index = FinishedIndex();
  // The words are lower-cased in the index. archive.zip was listed before build.log, so it has ID
  // 0 and build.log ID 1.
  EXPECT_EQ(index.at("error"), (std::vector<Occ>{{1, 0, 1, 0}}));
  EXPECT_EQ(index.at("zip"), (std::vector<Occ>{{0, 0, 1, 0}}));  // line 1, without a line feed
  // The earlier build's letter files of buckets this build leaves empty are gone.
  for (const char* earlier : {"love", "affection", "dog"}) EXPECT_EQ(index.count(earlier), 0u);
  EXPECT_EQ(Registered(0), platform::UpperCased(dic) + "ARCHIVE.ZIP");
}

// The window stays responsive through a build: the message pump runs at least once for every
// word the scan inserts, and at least once for every record consolidation reads back.
TEST_F(BuildTest, TheMessagePumpRunsThroughoutABuild) {
  constexpr std::size_t kWords = 500;
  std::string text;
  for (std::size_t i = 0; i < kWords; ++i) {
    // Five hundred distinct words, ten to a line.
    text += "w" + std::to_string(i) + (i % 10 == 9 ? "\r\n" : " ");
  }
  WriteSource("FENG5A.TXT", text);
  struct Probe : platform::MessagePump {
    void Step() override {
      // Records the largest growth of the in-memory index seen between two pump steps.
      const std::size_t size = document->index().size();
      if (size > last_size) {
        most_words_between_steps = std::max(most_words_between_steps, size - last_size);
      }
      last_size = size;
      // Counts the steps taken while the stage text is the consolidation text.
      if (ui->ProgressText(ui::progress_window::kStage) ==
          ui::progress_window::ConsolidationStageText()) {
        ++consolidation_steps;
      }
    }
    CIndexerDoc* document;
    const ui::RecordingUserInterface* ui;
    std::size_t last_size = 0;
    std::size_t most_words_between_steps = 0;
    std::size_t consolidation_steps = 0;
  } probe;
  probe.document = &fixture.document;
  probe.ui = &fixture.ui;
  platform::ScopedMessagePump pump(&probe);
  ASSERT_TRUE(BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT")).consolidated);
  // Exactly 1 shows the index grew at some step but never by more than one word per step.
  EXPECT_EQ(probe.most_words_between_steps, 1u);
  // At least one step per word while consolidating, since each word is one record read back.
  EXPECT_GE(probe.consolidation_steps, kWords);
}

TEST_F(BuildTest, WhileABuildRunsCommandsDoNothingAndTheDocumentCannotClose) {
  WriteSource("FENG5A.TXT", "apple\r\nbanana\r\n");
  struct Probe : platform::MessagePump {
    void Step() override {
      view_busy_seen |= context->busy() == 1;
      document_busy_seen |= !context->document().CanClose();
      // Trying a merge at every step checks that commands are refused while the build runs. Only
      // one message afterwards shows none ran.
      shell::RunMergeCommand(*context);  // disabled while the build runs
    }
    shell::CommandContext* context;
    bool view_busy_seen = false;
    bool document_busy_seen = false;
  } probe;
  probe.context = &fixture.context;
  platform::ScopedMessagePump pump(&probe);
  BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT"));

  EXPECT_TRUE(probe.view_busy_seen);
  EXPECT_TRUE(probe.document_busy_seen);
  EXPECT_EQ(fixture.ui.messages().size(), 1u);  // "Finished!" only: no merge ran
  EXPECT_TRUE(fixture.document.CanClose());
}

// The index directory is read once, when the build begins: a profile whose "Current"/"IndexDir"
// changes under it (another process that takes no lock) does not draw its consolidation into a
// directory it never locked.
TEST_F(BuildTest, TheBuildConsolidatesIntoTheDirectoryItLockedWhateverTheProfileSaysLater) {
  WriteSource("FENG5A.TXT", "apple\r\n");
  WriteSource("FENG5B.TXT", "banana\r\n");
  const std::string elsewhere = fixture.Folder("elsewhere");
  struct Meddler : platform::MessagePump {
    void Step() override {
      // Changes the profile's index directory at the first step only, after the build has already
      // read it.
      if (!done) profile->WriteString("Current", "IndexDir", directory);
      done = true;
    }
    platform::Profile* profile;
    std::string directory;
    bool done = false;
  } meddler;
  meddler.profile = &fixture.app();
  meddler.directory = elsewhere;
  const FengDicValues values = FengValues("FENG5*.TXT");
  platform::ScopedMessagePump pump(&meddler);
  EXPECT_TRUE(BuildEnglishJapanese(fixture.context, values).consolidated);
  EXPECT_TRUE(meddler.done);
  EXPECT_TRUE(fixture.Exists("idx/$$TMP$$.A"));
  EXPECT_TRUE(fixture.Exists("idx/$$TMP$$.B"));
  EXPECT_TRUE(fixture.Exists("idx/wordlist.qvx"));
  // Nothing reached the directory the profile named mid-build.
  EXPECT_TRUE(std::filesystem::is_empty(fixture.temp.path() / "elsewhere"));
}

TEST_F(BuildTest, AMissingIndexDirectoryEndsTheBuildWithAFileError) {
  WriteSource("FENG5A.TXT", "apple\r\n");
  idx = dic + "MISSING\\";
  // A missing index directory stops the build with an exception rather than a report.
  EXPECT_THROW(BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT")),
               platform::FileError);
  // Even so, the progress window is torn down, busy counts are reset and the index is emptied, so
  // the next build below can run.
  EXPECT_EQ(fixture.ui.events().back(), "progress destroyed");
  EXPECT_TRUE(fixture.ui.messages().empty());  // nothing reported as done
  EXPECT_EQ(fixture.context.busy(), 0);
  EXPECT_EQ(fixture.document.busy(), 0);
  EXPECT_TRUE(fixture.document.index().IsEmpty());

  // The next command runs.
  idx = fixture.Folder("idx");
  BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT"));
  EXPECT_EQ(fixture.ui.messages().back().text, "Finished!");
}

TEST_F(BuildTest, AListingThatCannotBeMadeEndsTheBuildWithTheFailureMessage) {
  WriteSource("FENG5A.TXT", "apple\r\n");
  // Every listing fails, so the build stops before anything is written: only a beep and the
  // failure message, and no profile writes.
  fixture.context.SetFileLister([](std::string_view) { return std::nullopt; });
  EXPECT_FALSE(BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT")).finished);
  EXPECT_EQ(fixture.ui.events(),
            (std::vector<std::string>{"beep", Sjis("message: 失敗しました(/_;)")}));
  EXPECT_TRUE(fixture.profiles.writes().empty());
  EXPECT_EQ(fixture.context.busy(), 0);

  // Failing at the listing of the partial files: the partial file stays for a later merge.
  fixture.context.SetFileLister([](std::string_view pattern) {
    // Only the partial-file listing fails, after the scan has written its partial file. Not
    // finished is reported, and IDX_TEST.000 stays on disk.
    if (pattern.ends_with("IDX_TEST.*")) return std::optional<platform::FileListing>();
    return shell::ListMatchingFiles(pattern);
  });
  EXPECT_FALSE(BuildEnglishJapanese(fixture.context, FengValues("FENG5A.TXT")).finished);
  EXPECT_EQ(fixture.ui.messages().back().text, Sjis("失敗しました(/_;)"));
  EXPECT_FALSE(fixture.ui.progress_window_exists());
  EXPECT_TRUE(fixture.Exists("idx/IDX_TEST.000"));
}

}  // namespace
}  // namespace shell

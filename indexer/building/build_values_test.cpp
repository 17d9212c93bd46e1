/*
 * Tests how the build dialogs' values are read from and written to the application profile,
 * through a fixture that records each profile call. FengDicValues is checked for its first-run
 * defaults, the order of its reads and writes, and a round trip. JapEngValues is checked for which
 * missing value its validation names first, and for keeping each build mode in its own section.
 * Each save also writes the index directory under [Current].
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/feng_dic_values.h"
#include "building/jap_eng_values.h"
#include "platform/current_directory.h"
#include "testing/profile_fixture.h"

namespace building {
namespace {

using testing_support::ProfileFixture;
using testing_support::Sjis;

TEST(FengDicValuesTest, AFirstRunShowsTheDefaults) {
  ProfileFixture fixture;
  // The default directories come from the current directory, so it is pointed at the fixture's
  // temporary directory for a known value.
  testing_support::ScopedCurrentDirectory cwd(fixture.temp.path());
  const FengDicValues values = FengDicValues::Load(fixture.app());
  // The expected default is the current directory with a trailing backslash added.
  const std::string current = platform::CurrentDirectory() + "\\";
  EXPECT_EQ(values.m_fileNames, "FENG5*.*");
  EXPECT_EQ(values.m_directory, current);
  EXPECT_EQ(values.m_indexDir, current);
  for (const std::string* other :
       {&values.m_tech, &values.m_proper, &values.m_ryaku, &values.m_hoi, &values.m_biling}) {
    EXPECT_EQ(*other, "");
  }
  // Read in the order of the dialog's opening.
  EXPECT_EQ(fixture.profiles.calls(),
            (std::vector<std::string>{
                "app GetString [FENGDIC] FileNames", "app GetString [FENGDIC] Hoi",
                "app GetString [FENGDIC] Proper", "app GetString [FENGDIC] Tech",
                "app GetString [FENGDIC] Ryaku", "app GetString [FENGDIC] Biling",
                "app GetString [FENGDIC] Directory", "app GetString [FENGDIC] IndexDir"}));
}

// The expected writes follow Save's own order, which puts Tech before Proper, unlike the read
// order in the test above; the last write copies IndexDir into [Current].
TEST(FengDicValuesTest, SavesInOrderAndReadsBack) {
  ProfileFixture fixture;
  FengDicValues values;
  values.m_directory = "C:\\DIC\\";
  values.m_fileNames = "FENG5A.TXT";
  values.m_indexDir = "C:\\IDX\\";
  values.m_hoi = "HOI.TXT";
  // An empty value is still written, as "Biling=", so it reads back as empty rather than falling
  // back to a default.
  values.m_biling = "";
  values.m_proper = "P.TXT";
  values.m_ryaku = "R.TXT";
  values.m_tech = "T.TXT";
  values.Save(fixture.app());
  EXPECT_EQ(
      fixture.profiles.writes(),
      (std::vector<std::string>{
          "app WriteString [FENGDIC] FileNames=FENG5A.TXT", "app WriteString [FENGDIC] Hoi=HOI.TXT",
          "app WriteString [FENGDIC] Tech=T.TXT", "app WriteString [FENGDIC] Proper=P.TXT",
          "app WriteString [FENGDIC] Ryaku=R.TXT",
          "app WriteString [FENGDIC] Biling=", "app WriteString [FENGDIC] Directory=C:\\DIC\\",
          "app WriteString [FENGDIC] IndexDir=C:\\IDX\\",
          "app WriteString [Current] IndexDir=C:\\IDX\\"}));

  // Loading from the same fixture reads back what Save wrote.
  const FengDicValues read = FengDicValues::Load(fixture.app());
  EXPECT_EQ(read.m_fileNames, "FENG5A.TXT");
  EXPECT_EQ(read.m_tech, "T.TXT");
  EXPECT_EQ(read.m_biling, "");
  EXPECT_EQ(read.m_indexDir, "C:\\IDX\\");
}

// Checks go file name, then directory, then index directory; each step fills one value so the next
// message shows.
TEST(JapEngValuesTest, ValidationGivesTheFirstMissingValue) {
  JapEngValues values;
  EXPECT_EQ(values.ValidationMessage(), Sjis("ファイル名がありません"));
  values.m_fileName = "*.TXT";
  EXPECT_EQ(values.ValidationMessage(), Sjis("ﾃﾞｨﾚｸﾄﾘ名がありません"));
  values.m_dirName = "C:\\DIC\\";
  EXPECT_EQ(values.ValidationMessage(), Sjis("ｲﾝﾃﾞｯｸｽﾃﾞｨﾚｸﾄﾘがありません"));
  values.m_indexDir = "IDX";  // no trailing backslash: only emptiness is checked
  EXPECT_EQ(values.ValidationMessage(), std::nullopt);
}

TEST(JapEngValuesTest, EachModeKeepsItsOwnValuesAndBothSetTheCurrentIndexDirectory) {
  ProfileFixture fixture;
  // A fresh profile gives empty values for this mode, unlike the FENGDIC defaults.
  JapEngValues first = JapEngValues::Load(fixture.app(), BuildMode::kJapaneseEnglish);
  EXPECT_EQ(first.m_section, "Japanese-English");
  EXPECT_EQ(first.m_fileName, "");
  EXPECT_EQ(first.m_dirName, "");
  EXPECT_EQ(first.m_indexDir, "");
  EXPECT_EQ(JapEngValues::ModeLabel(BuildMode::kJapaneseEnglish), Sjis("和英モードです"));
  EXPECT_EQ(JapEngValues::ModeLabel(BuildMode::kGeneric), Sjis("汎用モードです"));

  first.m_fileName = "WAEI.TXT";
  first.m_dirName = "C:\\WAEI\\";
  first.m_indexDir = "C:\\IDX1\\";
  // Clearing the record leaves only Save's writes to compare.
  fixture.profiles.Clear();
  first.Save(fixture.app());
  EXPECT_EQ(fixture.profiles.writes(),
            (std::vector<std::string>{"app WriteString [Japanese-English] FileName=WAEI.TXT",
                                      "app WriteString [Japanese-English] DirName=C:\\WAEI\\",
                                      "app WriteString [Japanese-English] IndexDir=C:\\IDX1\\",
                                      "app WriteString [Current] IndexDir=C:\\IDX1\\"}));

  JapEngValues generic = JapEngValues::Load(fixture.app(), BuildMode::kGeneric);
  EXPECT_EQ(generic.m_section, "Generic");
  EXPECT_EQ(generic.m_fileName, "");
  generic.m_fileName = "*.*";
  generic.m_dirName = "C:\\TEXT\\";
  generic.m_indexDir = "C:\\IDX2\\";
  generic.Save(fixture.app());

  // Saving the generic mode did not touch the Japanese-English section.
  EXPECT_EQ(JapEngValues::Load(fixture.app(), BuildMode::kJapaneseEnglish).m_fileName, "WAEI.TXT");
  EXPECT_EQ(JapEngValues::Load(fixture.app(), BuildMode::kGeneric).m_dirName, "C:\\TEXT\\");
  // [Current] IndexDir holds the index directory of whichever mode was saved last.
  EXPECT_EQ(fixture.app().GetString("Current", "IndexDir", ""), "C:\\IDX2\\");
}

}  // namespace
}  // namespace building

// Tests of indexer-cli through the real executable: each runs it as a process with its own
// temporary profile, index folders and configuration folder (testing/child_process.h), and looks
// at its exit status, the bytes of its stdout and stderr, and the files it leaves.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/message_pump.h"
#include "platform/profile_file.h"
#include "platform/profiles.h"
#include "platform/shift_jis.h"
#include "shell/command_context.h"
#include "shell/command_ids.h"
#include "shell/control_ids.h"
#include "shell/document.h"
#include "shell/indexer_app.h"
#include "shell/test_search.h"
#include "store/index_file_writer.h"
#include "store/index_tree.h"
#include "test_support/temp_directory.h"
#include "testing/child_process.h"
#include "testing/sjis.h"
#include "ui/dialog_script.h"
#include "ui/recording_user_interface.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

const fs::path kSamples = INDEXER_SAMPLES_DIR;

using Outcome = testing_support::ProcessOutcome;
using testing_support::ChildProcess;
using testing_support::ErrorOutput;
using testing_support::ProcessLaunch;

// indexer-cli with `arguments`, started in `directory`: stdout to `scratch`/stdout, stderr to
// `scratch`/stderr or a terminal, and `scratch`/config as XDG_CONFIG_HOME, so that the user's own
// profile is never touched, even when a test leaves out --profile.
ProcessLaunch CliLaunch(const std::vector<std::string>& arguments, const fs::path& directory,
                        const fs::path& scratch, ErrorOutput err = ErrorOutput::kFile) {
  ProcessLaunch launch;
  launch.program = INDEXER_CLI_PATH;
  launch.arguments = arguments;
  launch.directory = directory;
  launch.environment = {{"XDG_CONFIG_HOME", (scratch / "config").string()}};
  launch.output_file = scratch / "stdout";
  launch.error_output = err;
  launch.error_file = scratch / "stderr";
  return launch;
}

// Runs indexer-cli as CliLaunch starts it and waits for it to end.
Outcome RunProcess(const std::vector<std::string>& arguments, const fs::path& directory,
                   const fs::path& scratch, ErrorOutput err = ErrorOutput::kFile) {
  return testing_support::RunProcess(CliLaunch(arguments, directory, scratch, err));
}

// The program's name of a host directory, as the CLI stores it: absolute, trailing backslash.
std::string ProgramDirectory(const fs::path& host_directory) {
  return platform::ProgramPathOfHost(host_directory.lexically_normal().string()) + "\\";
}

// Lines joined, each followed by `end`.
std::string Lines(const std::vector<std::string>& lines, std::string_view end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(end);
  return text;
}

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    fs::create_directories(temp.path() / "scratch");
    fs::create_directories(index_dir);
  }

  // indexer-cli --profile PROFILE ARGUMENTS..., run in `directory` (the temporary folder when
  // not given).
  Outcome Cli(std::vector<std::string> arguments, const fs::path& directory = {}) {
    arguments.insert(arguments.begin(), {"--profile", profile});
    return RunProcess(arguments, directory.empty() ? temp.path() : directory,
                      temp.path() / "scratch");
  }

  std::string ProfileValue(std::string_view section, std::string_view key) {
    auto file = platform::ProfileFile::AtHostPath(profile, false);
    return file->GetString(section, key, "<absent>");
  }

  // The English-Japanese build of every sample dictionary into index_dir, the dictionary
  // directory given relative to the repository.
  void BuildEnglishJapaneseSamples() {
    const Outcome run =
        Cli({"build", "ej", "--dir", "samples/ej", "--general", "FENG5*.*", "--tech", "FENTEC.TXT",
             "--proper", "FENGKOYU.TXT", "--abbrev", "FENGRYAK.TXT", "--supplement", "FENGHOI.TXT",
             "--bilingual", "BILING.TXT", "--index-dir", index_dir.string()},
            kSamples.parent_path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.err, "Finished!\n");
    ASSERT_EQ(run.out, "");
  }

  TempDirectory temp;
  const std::string profile = temp / "INDEXER.INI";
  const fs::path index_dir = temp.path() / "index";
};

const std::vector<std::string> kAppleLines = {
    "■apple : りんご◆ばら科の果物",
    "■Apple Pie : アップルパイ",
    "■apple : 林檎◆漢字表記の補遺",
    "The apple is red. : その apple (りんご) は赤い。",
};

TEST_F(CliTest, HelpOfTheProgramAndOfEveryCommand) {
  const struct {
    std::vector<std::string> arguments;
    std::string_view usage;
  } cases[] = {
      {{"--help"}, "Usage: indexer-cli [--profile FILE] [--quiet] COMMAND [OPTIONS]\n"},
      {{"-h"}, "Usage: indexer-cli [--profile FILE] [--quiet] COMMAND [OPTIONS]\n"},
      {{"build", "--help"}, "Usage: indexer-cli [--profile FILE] [--quiet] COMMAND [OPTIONS]\n"},
      {{"build", "ej", "--help"}, "Usage: indexer-cli [--profile FILE] [--quiet] build ej "},
      {{"build", "je", "--dir", "x", "-h"},
       "Usage: indexer-cli [--profile FILE] [--quiet] build je "},
      {{"build", "generic", "--help"},
       "Usage: indexer-cli [--profile FILE] [--quiet] build generic"},
      {{"merge", "--help"}, "Usage: indexer-cli [--profile FILE] merge [--jobs N]\n"},
      {{"wordlist", "--help"}, "Usage: indexer-cli [--profile FILE] wordlist\n"},
      {{"dump", "--help"}, "Usage: indexer-cli [--profile FILE] dump\n"},
      {{"search", "--help"}, "Usage: indexer-cli [--profile FILE] search [--tag] [--raw] "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const Outcome run = Cli(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.substr(0, c.usage.size()), c.usage);
    EXPECT_NE(run.out.find("Exit status: 0 success; 1 the operation failed"), std::string::npos);
  }
  // The program's help names the default profile of this environment.
  const Outcome run = RunProcess({"--help"}, temp.path(), temp.path() / "scratch");
  EXPECT_NE(run.out.find((temp.path() / "scratch/config/indexer/INDEXER.INI").string()),
            std::string::npos);
  EXPECT_NE(Cli({"search", "--help"}).out.find("Without --tag the lines are plain"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(profile));
}

TEST_F(CliTest, VersionIsTheProjectsVersionAndRunsNothing) {
  const std::string want = std::string("indexer-cli ") + INDEXER_PROJECT_VERSION + "\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--version"},
        {"build", "--version"},
        {"build", "ej", "--index-dir", "missing", "--version"},
        {"search", "--version", "x"}}) {
    SCOPED_TRACE(arguments.front());
    const Outcome run = Cli(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, want);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_NE(Cli({"--help"})
                .out.find(std::string("  --version       the version of indexer-cli (") +
                          INDEXER_PROJECT_VERSION + ")\n"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(profile));
}

TEST_F(CliTest, UsageErrorsWriteOneLineAndNothingElse) {
  const std::string long_directory = "/" + std::string(300, 'd');
  const struct {
    std::vector<std::string> arguments;
    std::string_view message;
  } cases[] = {
      {{}, "no command given (see 'indexer-cli --help')"},
      {{"frobnicate"}, "unknown command 'frobnicate' (see 'indexer-cli --help')"},
      {{"--bogus", "merge"}, "unknown option '--bogus' (see 'indexer-cli --help')"},
      {{"-x", "merge"}, "unknown option '-x'"},
      {{"build"}, "build needs a kind: ej, je or generic"},
      {{"build", "xx"}, "unknown build 'xx' (ej, je or generic)"},
      {{"build", "ej", "--files", "x"},
       "unknown option --files for build ej (see 'indexer-cli build ej --help')"},
      {{"build", "je", "--general", "x"}, "unknown option --general for build je"},
      {{"build", "je", "--dir"}, "option --dir needs a value"},
      {{"merge", "extra"}, "unexpected argument 'extra' (see 'indexer-cli merge --help')"},
      {{"dump", "--tag"}, "unknown option --tag for dump"},
      {{"search", "--jobs", "2", "x"}, "unknown option --jobs for search"},
      {{"merge", "--jobs", "0"}, "option --jobs needs a number from 1 to 1024, not '0'"},
      {{"build", "je", "--jobs=1025"}, "option --jobs needs a number from 1 to 1024, not '1025'"},
      {{"build", "generic", "--jobs", "-1"}, "option --jobs needs a number"},
      {{"build", "ej", "--jobs", "two"}, "option --jobs needs a number from 1 to 1024, not 'two'"},
      {{"search"}, "search needs a KEYWORD"},
      {{"search", "--json", "--raw", "apple"}, "--json and --raw cannot go together"},
      {{"search", "--json", "--tag", "apple"}, "--json and --tag cannot go together"},
      {{"search", "--count", "--tag", "apple"}, "--count and --tag cannot go together"},
      {{"search", "--list-words", "--type", "star", "a*"}, "--list-words lists words only"},
      {{"search", "--type", "general,nouns", "apple"}, "unknown kind of entry 'nouns' for --type"},
      {{"search", "--type=", "apple"}, "unknown kind of entry '' for --type"},
      {{"search", "--max-words", "ten", "a*"}, "--max-words needs a number of words"},
      {{"search", "--max-words=-1", "a*"}, "--max-words needs a number of words"},
      {{"search", "--count=yes", "a*"}, "option --count takes no value"},
      {{"merge", "--count"}, "unknown option --count for merge"},
      {{"search", "--tag=1", "apple"}, "option --tag takes no value"},
      {{"--profile=", "merge"}, "option --profile needs a file name"},
      {{"build", "ej", "--index-dir", "D:\\idx"}, "no drive D: in 'D:\\idx'"},
      {{"build", "ej", "--general", "café.txt"},
       "the pattern 'café.txt' holds a character that code page 932 lacks"},
      {{"search", "café"}, "the keyword 'café' holds a character that code page 932 lacks"},
      {{"build", "je", "--dir", long_directory},
       "is longer than the 259 bytes a profile value can hold"},
      {{"build", "je", "--files", std::string(260, 'f')}, "is longer than the 259 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    std::vector<std::string> arguments = c.arguments;
    if (arguments.empty() || arguments.front().substr(0, 9) != "--profile") {
      arguments.insert(arguments.begin(), {"--profile", profile});
    }
    const Outcome run = RunProcess(arguments, temp.path(), temp.path() / "scratch");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("indexer-cli: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_FALSE(fs::exists(profile)) << "nothing is written before the command line is right";
  }
}

TEST_F(CliTest, EnglishJapaneseBuildOfTheSamplesAndTestSearches) {
  BuildEnglishJapaneseSamples();

  // The dialog's values, directories absolute in Windows form with a trailing backslash.
  EXPECT_EQ(ProfileValue("FENGDIC", "Directory"), ProgramDirectory(kSamples / "ej"));
  EXPECT_EQ(ProfileValue("FENGDIC", "IndexDir"), ProgramDirectory(index_dir));
  EXPECT_EQ(ProfileValue("Current", "IndexDir"), ProgramDirectory(index_dir));
  EXPECT_EQ(ProfileValue("FENGDIC", "Tech"), "FENTEC.TXT");
  const std::string samples_ej = platform::UpperCased(ProgramDirectory(kSamples / "ej"));
  EXPECT_EQ(ProfileValue("FileID", "0"), samples_ej + "FENG5A.TXT");
  EXPECT_EQ(ProfileValue("FileID", "6"), samples_ej + "BILING.TXT");
  // The finished index: letter index files, the source-file table and the word list; no
  // partial index file is left.
  for (const char* name : {"$$TMP$$.A", "$$TMP$$._", "$$TMP$$.#", "qvxindex.ini", "wordlist.qvx"}) {
    EXPECT_TRUE(fs::is_regular_file(index_dir / name)) << name;
  }
  for (const auto& entry : fs::directory_iterator(index_dir)) {
    EXPECT_NE(entry.path().filename().string().rfind("IDX_TEST.", 0), 0u) << entry.path();
  }

  const struct {
    std::string keyword;
    std::vector<std::string> lines;
  } searches[] = {
      {"apple", kAppleLines},
      {"APPLE ", kAppleLines},  // letter case folds; one trailing space is dropped
      {"3.14",
       {"■3.14 : 円周率の近似値◆pi の項を参照", "Pi is about 3.14. : 円周率はおよそ 3.14 です。"}},
      {"see", {"* see also account, money"}},
      {"deposit", {"  and the verb deposit"}},
      {"cpu", {"■CPU : 中央処理装置", "■CPU : central processing unit●中央処理装置"}},
      {"table", {"■table : 表●テーブル"}},
      {"o'neil's", {"■O'Neil's : オニールの"}},
      {"zebra", {}},
  };
  for (const auto& search : searches) {
    SCOPED_TRACE(search.keyword);
    const Outcome run = Cli({"search", search.keyword});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Lines(search.lines));
  }

  // Tag form: the registered path and the line number; the box is saved as OK saves it.
  Outcome run = Cli({"search", "--tag", "Apple"});
  EXPECT_EQ(run.status, 0);
  const std::string ej_utf8 = platform::Cp932ToUtf8(samples_ej);
  EXPECT_EQ(run.out, Lines({ej_utf8 + "FENG5A.TXT(      9)" + kAppleLines[0],
                            ej_utf8 + "FENG5A.TXT(     10)" + kAppleLines[1],
                            ej_utf8 + "FENGHOI.TXT(      1)" + kAppleLines[2],
                            ej_utf8 + "BILING.TXT(      6)" + kAppleLines[3]}));
  EXPECT_EQ(ProfileValue("Option", "TagForm"), "1");
  // Without --tag the box is unchecked: plain lines, and 0 saved.
  EXPECT_EQ(Cli({"search", "apple"}).out, Lines(kAppleLines));
  EXPECT_EQ(ProfileValue("Option", "TagForm"), "0");
  // A keyword that begins with '-' after "--"; "1-2" is one word in bucket '_'.
  run = Cli({"search", "--", "-"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Cli({"search", "--", "1-2"}).out, Lines({"■1-2 : ワンツー●二連打"}));
}

TEST_F(CliTest, TheWindowBuildsTheSameIndexAsTheCommandLine) {
  BuildEnglishJapaneseSamples();

  // The same values typed into the window's dictionary selection, with a profile of its own.
  const fs::path window_index = temp.path() / "window-index";
  fs::create_directories(window_index);
  platform::DiskProfiles profiles(temp / "WINDOW.INI");
  ui::RecordingUserInterface ui;
  platform::ScopedMessagePump pump(&ui);
  shell::CIndexerApp app(profiles, ui);
  const std::string dictionaries = ProgramDirectory(kSamples / "ej");
  const std::string index = ProgramDirectory(window_index);
  ui.AddDialogScript([&](ui::DialogDriver& user) {
    namespace box = shell::control::dictionary_selection;
    const std::vector<std::pair<int, std::string>> boxes = {
        {box::kDirectoryEdit, dictionaries}, {box::kFileNamesEdit, "FENG5*.*"},
        {box::kTechEdit, "FENTEC.TXT"},      {box::kProperEdit, "FENGKOYU.TXT"},
        {box::kRyakuEdit, "FENGRYAK.TXT"},   {box::kHoiEdit, "FENGHOI.TXT"},
        {box::kBilingEdit, "BILING.TXT"},    {box::kIndexDirEdit, index}};
    for (const auto& [id, text] : boxes) user.Type(id, text);
    user.Click(ui::kOkButton);
  });
  ASSERT_TRUE(app.RunCommand(shell::command::kBuildEnglishJapanese));
  ASSERT_EQ(ui.messages().back().text, "Finished!");

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(index_dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> window_names;
  for (const auto& entry : fs::directory_iterator(window_index)) {
    window_names.push_back(entry.path().filename().string());
  }
  std::sort(window_names.begin(), window_names.end());
  EXPECT_EQ(window_names, names);
  for (const std::string& name : names) {
    EXPECT_EQ(ReadBytes((window_index / name).string()), ReadBytes((index_dir / name).string()))
        << name;
  }
}

// A listing that stops at a source file it cannot read keeps its lines, as the window does, but
// fails and names the file.
TEST_F(CliTest, ASearchThatCannotReadASourceFileFailsAndNamesIt) {
  BuildEnglishJapaneseSamples();
  std::string hoi_id;
  for (int id = 0; id < 7 && hoi_id.empty(); ++id) {
    if (ProfileValue("FileID", std::to_string(id)).ends_with("FENGHOI.TXT")) {
      hoi_id = std::to_string(id);
    }
  }
  ASSERT_FALSE(hoi_id.empty());
  const auto set_path = [this, &hoi_id](const std::string& path) {
    auto file = platform::ProfileFile::AtHostPath(profile, false);
    file->WriteString("FileID", hoi_id, path);
    file->Flush();
  };

  set_path("C:\\GONE\\FENGHOI.TXT");
  Outcome run = Cli({"search", "apple"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, Lines({kAppleLines[0], kAppleLines[1]}));
  EXPECT_EQ(run.err, "error: the listing stopped at file ID " + hoi_id +
                         ": cannot open its source file C:\\GONE\\FENGHOI.TXT\n");

  set_path("");
  run = Cli({"search", "apple"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, Lines({kAppleLines[0], kAppleLines[1]}));
  EXPECT_EQ(run.err, "error: the listing stopped at file ID " + hoi_id +
                         ", which has no source file in the profile\n");
}

// Sources whose lines end in LF alone, hold a lone CR or a 0x1A, run past one piece, or end
// without a line feed: each line found is the line where the word is, with its own number.
TEST_F(CliTest, LinesOfEveryLineEndAreFoundWhereTheyAreWithTheirOwnNumbers) {
  const fs::path dic = temp.path() / "ends";
  fs::create_directories(dic);
  WriteBytes((dic / "A.TXT").string(), "first line alpha\nsecond line beta\nthird line gamma\n");
  WriteBytes((dic / "B.TXT").string(),
             "one\rtwo sub\x1a"
             "after sub\r\nlast sub");
  std::string long_line;
  for (int i = 0; i < 4500; ++i) long_line += "x ";
  WriteBytes((dic / "C.TXT").string(), long_line + "deep end\r\n");
  ASSERT_EQ(Cli({"build", "generic", "--dir", dic.string(), "--files", "*.TXT", "--index-dir",
                 index_dir.string()})
                .status,
            0);
  const std::string upper = platform::Cp932ToUtf8(platform::UpperCased(ProgramDirectory(dic)));
  const struct {
    std::string keyword;
    std::string lines;
  } cases[] = {
      {"beta", upper + "A.TXT(      2)second line beta\n"},
      {"gamma", upper + "A.TXT(      3)third line gamma\n"},
      {"sub", upper + "B.TXT(      1)onetwo sub\n" + upper + "B.TXT(      1)after sub\n" + upper +
                  "B.TXT(      2)last sub\n"},
      {"deep", upper + "C.TXT(      1)" + long_line.substr(7997) + "deep end\n"},
      {"x", upper + "C.TXT(      1)" + long_line.substr(0, 7998) + "\n" + upper + "C.TXT(      1)" +
                long_line.substr(7997) + "deep end\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    const Outcome run = Cli({"search", "--tag", c.keyword});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.lines);
  }
}

TEST_F(CliTest, SearchesWithPatternsKindsSeveralWordsCountsAndJson) {
  BuildEnglishJapaneseSamples();
  const std::string ej =
      platform::Cp932ToUtf8(platform::UpperCased(ProgramDirectory(kSamples / "ej")));
  std::string ej_json;  // the same, in a JSON string
  for (const char c : ej) ej_json += c == '\\' ? std::string("\\\\") : std::string(1, c);
  const struct {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      // A pattern: its words in word-list order, each with its lines in index order.
      {{"search", "APPL*"}, Lines(kAppleLines)},
      {{"search", "--tag", "o'n*"},
       ej + "FENGKOYU.TXT(      4)■O'Neil : オニール◆人名\n" + ej +
           "FENGKOYU.TXT(      5)■O'Neil's : オニールの\n"},
      {{"search", "?.14"},
       Lines({"■3.14 : 円周率の近似値◆pi の項を参照",
              "Pi is about 3.14. : 円周率はおよそ 3.14 です。"})},
      // Kinds of entry: the bilingual corpus alone, then the lines beginning with "* ".
      {{"search", "--type", "bilingual", "apple"}, Lines({kAppleLines[3]})},
      {{"search", "--type=star", "--type", "general", "see"}, Lines({"* see also account, money"})},
      {{"search", "--type", "japanese-english", "apple"}, ""},
      // Several words: the lines that hold all of them, each once.
      {{"search", "apple", "りんご"}, Lines({kAppleLines[3]})},
      {{"search", "--type", "general", "apple pie"}, Lines({kAppleLines[1]})},
      {{"search", "apple", "zebra"}, ""},
      // Counts: per word, or of the lines of all the words; a word not indexed counts 0.
      {{"search", "--count", "apple"}, "apple\t4\n"},
      {{"search", "--count", "zebra"}, "zebra\t0\n"},
      {{"search", "--count", "apple", "り*"}, "apple り*\t1\n"},
      {{"search", "--count", "--json", "pi*"},
       "{\"word\":\"pie\",\"lines\":1}\n{\"word\":\"pi\",\"lines\":1}\n"},
      {{"search", "--count", "--raw", "apple"}, "apple\t4\r\n"},
      // The words alone.
      {{"search", "--list-words", "ta*", "*'s"}, "table\nit's\no'neil's\n"},
      {{"search", "--list-words", "--json", "ta*"}, "{\"keyword\":\"ta*\",\"word\":\"table\"}\n"},
      // JSON: one object per line.
      {{"search", "--json", "--type", "star", "see"},
       "{\"word\":\"see\",\"path\":\"" +
           (kSamples / "ej" / "FENG5A.TXT").lexically_normal().string() + "\",\"stored_path\":\"" +
           ej_json + "FENG5A.TXT\"," +
           "\"file_id\":0,\"line\":12,\"offset\":332,\"type\":2,\"text\":\"* see also account, money\"}\n"},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& argument : c.arguments) trace += argument + " ";
    SCOPED_TRACE(trace);
    const Outcome run = Cli(c.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(CliTest, APatternOfTooManyWordsIsRefusedAndAWordListThatCannotBeUsedIsNamed) {
  BuildEnglishJapaneseSamples();
  Outcome run = Cli({"search", "--max-words", "3", "a*"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "error: the pattern 'a*' matches 12 words, more than 3 (--max-words): give a longer "
            "pattern, or a larger --max-words (0 for no limit)\n");
  EXPECT_EQ(Cli({"search", "--max-words", "0", "--count", "*"}).status, 0);

  // Without its word list the index still answers, from its letter files, and says so.
  const Outcome before = Cli({"search", "*'s"});
  ASSERT_EQ(before.status, 0);
  ASSERT_NE(before.out, "");
  fs::remove(index_dir / "wordlist.qvx");
  run = Cli({"search", "*'s"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, before.out);
  EXPECT_EQ(run.err,
            "warning: the index has no word list (wordlist.qvx): the words were read from the "
            "letter index files instead; 'indexer-cli wordlist' writes the word list again\n");
  ASSERT_EQ(Cli({"wordlist"}).status, 0);
  run = Cli({"search", "*'s"});
  EXPECT_EQ(run.out, before.out);
  EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, RawSearchWritesWhatFileSaveWrites) {
  BuildEnglishJapaneseSamples();
  for (const bool tag : {false, true}) {
    SCOPED_TRACE(tag);
    std::vector<std::string> arguments = {"search", "--raw", "apple"};
    if (tag) arguments.insert(arguments.begin() + 1, "--tag");
    const Outcome run = Cli(arguments);
    ASSERT_EQ(run.status, 0) << run.err;

    // The same search in the program, saved with File Save.
    platform::DiskProfiles profiles(profile);
    ui::RecordingUserInterface ui;
    platform::ScopedMessagePump pump(&ui);
    shell::CIndexerDoc document(profiles.Application(), ui);
    shell::CommandContext context(document, profiles, ui);
    shell::RunTestSearch(context, "apple");
    const std::string saved = temp / "saved.txt";
    document.SaveText(platform::ProgramPathOfHost(saved));
    EXPECT_EQ(run.out, ReadBytes(saved));
    if (!tag) {
      EXPECT_EQ(run.out, Sjis(Lines(kAppleLines, "\r\n")));
    }
  }
}

TEST_F(CliTest, AnOptionNotGivenKeepsItsBoxAndAnEmptyOneEmptiesIt) {
  BuildEnglishJapaneseSamples();
  // Only the bilingual box changes, to empty; the rest comes from the profile.
  const Outcome run = Cli({"build", "ej", "--bilingual", ""});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ProfileValue("FENGDIC", "Biling"), "");
  EXPECT_EQ(ProfileValue("FENGDIC", "Tech"), "FENTEC.TXT");
  EXPECT_EQ(ProfileValue("FENGDIC", "Directory"), ProgramDirectory(kSamples / "ej"));
  EXPECT_EQ(Cli({"search", "3.14"}).out, Lines({"■3.14 : 円周率の近似値◆pi の項を参照"}));
}

TEST_F(CliTest, JapaneseEnglishAndGenericBuilds) {
  // Windows form without the trailing backslash; a relative host form.
  const std::string je_windows =
      platform::Cp932ToUtf8(platform::ProgramPathOfHost((kSamples / "je").string()));
  fs::create_directories(temp.path() / "index-je");
  Outcome run =
      Cli({"build", "je", "--dir", je_windows, "--files", "WAEI*.TXT", "--index-dir", "index-je"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Finished!\n");
  EXPECT_EQ(ProfileValue("Japanese-English", "DirName"), ProgramDirectory(kSamples / "je"));
  EXPECT_EQ(ProfileValue("Japanese-English", "IndexDir"),
            ProgramDirectory(temp.path() / "index-je"));
  EXPECT_EQ(Cli({"search", "water"}).out, Lines({"水 [みず] : water"}));
  EXPECT_EQ(Cli({"search", "see"}).out,
            Lines({"  (see also 青, 青空)", "  (see also 水道, 水曜日)"}));

  run = Cli({"build", "generic", "--dir", "samples/./je/../generic", "--files", "*.*",
             "--index-dir", index_dir.string()},
            kSamples.parent_path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ProfileValue("Generic", "DirName"), ProgramDirectory(kSamples / "generic"));
  EXPECT_EQ(ProfileValue("Current", "IndexDir"), ProgramDirectory(index_dir));
  EXPECT_EQ(ProfileValue("Japanese-English", "FileName"), "WAEI*.TXT");  // each mode its own
  EXPECT_EQ(Cli({"search", "apple"}).out,
            Lines({"Apple, APPLE and apple are one and the same index word."}));
  EXPECT_EQ(Cli({"search", "rock'n'roll"}).out,
            Lines({"Tomorrow: rock'n'roll records at O'Neil's shop."}));
}

TEST_F(CliTest, TheFileSelectionIsCheckedAsTheDialogChecksIt) {
  const struct {
    std::vector<std::string> arguments;
    std::string_view message;
  } cases[] = {
      {{"build", "je"}, "ファイル名がありません"},
      {{"build", "je", "--files", "*.TXT"}, "ﾃﾞｨﾚｸﾄﾘ名がありません"},
      {{"build", "generic", "--files", "*.TXT", "--dir", "/tmp"}, "ｲﾝﾃﾞｯｸｽﾃﾞｨﾚｸﾄﾘがありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = Cli(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(c.message) + "\n");
    EXPECT_FALSE(fs::exists(profile)) << "OK refused: nothing written";
  }
  // After a build, emptying the file name box is refused the same way.
  ASSERT_EQ(Cli({"build", "je", "--dir", (kSamples / "je").string(), "--files", "*.TXT",
                 "--index-dir", index_dir.string()})
                .status,
            0);
  const Outcome run = Cli({"build", "je", "--files", ""});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "ファイル名がありません\n");
  EXPECT_EQ(ProfileValue("Japanese-English", "FileName"), "*.TXT");
}

TEST_F(CliTest, AMissingOrUnwritableIndexDirectoryFailsTheBuild) {
  WriteBytes(temp / "a-file", "not a directory");
  for (const char* index : {"missing", "a-file"}) {
    for (const char* kind : {"ej", "generic"}) {
      SCOPED_TRACE(std::string(kind) + " into " + index);
      std::vector<std::string> arguments = {
          "build", kind, "--dir", (kSamples / "generic").string(), "--index-dir", temp / index};
      if (std::string_view(kind) == "ej") {
        arguments.insert(arguments.end(), {"--general", "*.TXT"});
      } else {
        arguments.insert(arguments.end(), {"--files", "*.TXT"});
      }
      const Outcome run = Cli(arguments);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.rfind("error: cannot create C:\\", 0), 0u) << run.err;
      // Paths of partial index files are upper-cased.
      EXPECT_NE(run.err.find(platform::UpperCased(index)), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("Finished!"), std::string::npos);
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
  }
  EXPECT_FALSE(fs::exists(temp.path() / "missing"));
}

// A build that the window ends with "Finished!" without having made an index of what was asked
// fails for a script, with the reason; what it passed over is named in warnings.
TEST_F(CliTest, ABuildThatIndexedNothingFailsAndWhatItPassedOverIsNamed) {
  fs::create_directories(temp.path() / "empty-files");
  WriteBytes(temp / "empty-files/EMPTY.TXT", "");
  fs::create_symlink("loop", temp.path() / "loop");
  const auto utf8_directory = [](const fs::path& host) {
    return platform::Cp932ToUtf8(ProgramDirectory(host));
  };
  const std::string index = index_dir.string();
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"build", "generic", "--dir", temp / "missing", "--files", "*.TXT", "--index-dir", index},
       "the dictionary directory " + utf8_directory(temp.path() / "missing") + " does not exist"},
      {{"build", "generic", "--dir", temp / "loop", "--files", "*.TXT", "--index-dir", index},
       "cannot read the dictionary directory " + utf8_directory(temp.path() / "loop") +
           ": Too many levels of symbolic links"},
      {{"build", "generic", "--dir", (kSamples / "generic").string(), "--files", "NOTHING*.*",
        "--index-dir", index},
       "no file matches " + utf8_directory(kSamples / "generic") + "NOTHING*.*"},
      {{"build", "ej", "--dir", (kSamples / "ej").string(), "--general", "X*", "--tech", "Y*",
        "--index-dir", index},
       "no file matches " + utf8_directory(kSamples / "ej") + "X*, " +
           utf8_directory(kSamples / "ej") + "Y*"},
      {{"build", "generic", "--dir", temp / "empty-files", "--files", "*.TXT", "--index-dir",
        index},
       "nothing was consolidated: no partial index file in " + utf8_directory(index_dir) +
           " (no source file held a word)"},
      {{"build", "ej", "--dir", (kSamples / "ej").string(), "--general", "FENG5A.TXT", "--tech", "",
        "--index-dir", ""},
       "nothing was consolidated: no index directory is given, so the partial index files stay "
       "in the current directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const Outcome run = Cli(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Finished!\nerror: " + c.error + "\n");
  }

  // Names that upper-case alike, a name with a backslash, a name with a line break, a name the
  // table would cut, files beyond the 200th: warnings; and a failure, since files that were
  // asked for were not indexed.
  const fs::path many = temp.path() / "many";
  fs::create_directories(many);
  WriteBytes((many / "a.txt").string(), "apple\r\n");
  WriteBytes((many / "A.TXT").string(), "Apple\r\n");
  WriteBytes((many / "b\\c.txt").string(), "cherry\r\n");
  WriteBytes((many / "d\ne.TXT").string(), "date\r\n");
  WriteBytes((many / "e.TXT ").string(), "elder\r\n");
  for (int i = 0; i < 201; ++i) {
    WriteBytes((many / ("F" + std::to_string(1000 + i) + ".TXT")).string(), "w\r\n");
  }
  Outcome run = Cli({"build", "generic", "--dir", many.string(), "--files", "*.TXT*", "--index-dir",
                     index_dir.string()});
  EXPECT_EQ(run.status, 1);
  const std::string dir = utf8_directory(many);
  const std::string upper_dir = platform::Cp932ToUtf8(platform::UpperCased(ProgramDirectory(many)));
  EXPECT_EQ(run.err,
            "Finished!\n"
            "warning: not indexed, beyond the 200 source files of a build: " +
                upper_dir + "F1200.TXT\n" + "warning: " + dir + "A.TXT and " + dir +
                "a.txt are the same name once upper-cased; neither was indexed\n" +
                "warning: the name " + dir +
                "b\\c.txt holds a backslash, which separates directories; not indexed\n" +
                "warning: " + upper_dir +
                "D\\nE.TXT was not indexed: its name holds a line break, which the source-file "
                "table cannot hold\n" +
                "warning: " + upper_dir +
                "E.TXT  was not indexed: its name ends in a blank, which the source-file table "
                "does not keep\n" +
                "error: not every source file was indexed (see the warnings)\n");
  EXPECT_EQ(Cli({"search", "apple"}).out, "");
  EXPECT_EQ(Cli({"search", "date"}).out, "");

  // A source file that cannot be opened is named, and fails the build (as root every file can
  // be opened).
  if (::geteuid() != 0) {
    fs::remove_all(many);
    fs::create_directories(many);
    WriteBytes((many / "OPEN.TXT").string(), "open\r\n");
    WriteBytes((many / "SHUT.TXT").string(), "shut\r\n");
    fs::permissions(many / "SHUT.TXT", fs::perms::none);
    run = Cli({"build", "generic", "--dir", many.string(), "--files", "*.TXT", "--index-dir",
               index_dir.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Finished!\nwarning: cannot open the source file " + upper_dir +
                           "SHUT.TXT: Permission denied; not indexed\n"
                           "error: not every source file was indexed (see the warnings)\n");
    EXPECT_EQ(Cli({"search", "open"}).out, "open\n");
  }
}

// A build that made no index leaves the one made before current, with its own source files:
// the next search still finds its lines, as in the window.
TEST_F(CliTest, AFailedBuildKeepsThePreviousIndexCurrent) {
  BuildEnglishJapaneseSamples();
  const std::string current = ProfileValue("Current", "IndexDir");
  const std::string first_source = ProfileValue("FileID", "0");
  const Outcome before = Cli({"search", "apple"});
  ASSERT_EQ(before.status, 0);
  ASSERT_NE(before.out, "");
  fs::create_directories(temp.path() / "empty-files");
  WriteBytes(temp / "empty-files/EMPTY.TXT", "");
  fs::create_directories(temp.path() / "other-index");
  for (const char* directory : {"missing", "empty-files"}) {
    SCOPED_TRACE(directory);
    const Outcome failed = Cli({"build", "generic", "--dir", temp / directory, "--files", "*.TXT",
                                "--index-dir", temp / "other-index"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(ProfileValue("Current", "IndexDir"), current);
    EXPECT_EQ(ProfileValue("FileID", "0"), first_source);
    const Outcome after = Cli({"search", "apple"});
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.out, before.out);
  }
}

// Whether the process `pid` holds a flock lock on the file `path` (from /proc/locks).
bool HoldsFlock(pid_t pid, const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  std::ifstream locks("/proc/locks");
  const std::string owner = " " + std::to_string(pid) + " ";
  const std::string inode = ":" + std::to_string(info.st_ino) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos &&
        line.find(inode) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Two processes on one index directory: while a build holds it, a second build, a merge and a
// word list are refused at once and change nothing, and the first build's index is that of a
// build alone.
TEST_F(CliTest, ASecondWriterIsRefusedWhileABuildRuns) {
  const std::vector<std::string> build = {
      "build",       "ej",         "--dir",       (kSamples / "ej").string(),
      "--bilingual", "BILING.TXT", "--index-dir", index_dir.string()};
  // The first build's stderr is a full pipe: it stops at "Finished!", its index written and
  // its lock still held, until the pipe is read.
  int pipe_ends[2];
  ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
  ::fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK);
  const std::string filler(4096, 'x');
  std::size_t filled = 0;
  while (::write(pipe_ends[1], filler.data(), filler.size()) > 0) filled += filler.size();
  ::fcntl(pipe_ends[1], F_SETFL, 0);
  std::vector<std::string> arguments = {"--profile", profile};
  arguments.insert(arguments.end(), build.begin(), build.end());
  ProcessLaunch launch = CliLaunch(arguments, temp.path(), temp.path() / "scratch");
  launch.output_file = temp.path() / "first-out";
  launch.error_output = ErrorOutput::kDescriptor;
  launch.error_descriptor = pipe_ends[1];
  ChildProcess first(launch);
  ::close(pipe_ends[1]);
  const fs::path lock_file = index_dir / ".indexer-lock";
  while (!HoldsFlock(first.pid(), lock_file)) {
    ASSERT_TRUE(first.Running()) << "the first build ended early";
    ::usleep(1000);
  }

  // The second writers use a profile of their own that names the same directory.
  const std::string other_profile = temp / "OTHER.INI";
  {
    auto other = platform::ProfileFile::AtHostPath(other_profile, false);
    other->WriteString("FENGDIC", "IndexDir", ProgramDirectory(index_dir));
    other->WriteString("Current", "IndexDir", ProgramDirectory(index_dir));
  }
  const std::string other_before = ReadBytes(other_profile);
  const std::string refusal =
      "error: another build, merge, word list or dump is running in the index directory " +
      platform::Cp932ToUtf8(ProgramDirectory(index_dir)) + "; try again when it has finished\n";
  for (const std::vector<std::string>& second :
       {std::vector<std::string>{"build", "generic", "--dir", (kSamples / "generic").string(),
                                 "--files", "*.TXT", "--index-dir", index_dir.string()},
        std::vector<std::string>{"merge"}, std::vector<std::string>{"wordlist"}}) {
    SCOPED_TRACE(second.front());
    std::vector<std::string> with_profile = {"--profile", other_profile};
    with_profile.insert(with_profile.end(), second.begin(), second.end());
    const Outcome run = RunProcess(with_profile, temp.path(), temp.path() / "scratch");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, refusal);
    EXPECT_EQ(ReadBytes(other_profile), other_before);
  }
  // A build through the same profile, into another directory, is refused at once: the
  // profile's source-file table describes the first build's index.
  fs::create_directories(temp.path() / "elsewhere");
  Outcome run = Cli({"build", "generic", "--dir", (kSamples / "generic").string(), "--files",
                     "*.TXT", "--index-dir", (temp.path() / "elsewhere").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "error: another build, merge, word list or dump is using the profile " +
                         profile + "; try again when it has finished\n");
  EXPECT_TRUE(fs::is_empty(temp.path() / "elsewhere"));
  // A search of the index waits for the build, and gives up after its time.
  run = RunProcess({"--profile", other_profile, "search", "apple"}, temp.path(),
                   temp.path() / "scratch");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error: a build, merge, word list or dump is writing in the index directory " +
                         platform::Cp932ToUtf8(ProgramDirectory(index_dir)) +
                         " (waited 5 seconds); try again when it has finished\n");
  // So does the search command, with patterns.
  run = RunProcess({"--profile", other_profile, "search", "--count", "a*"}, temp.path(),
                   temp.path() / "scratch");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error: a build, merge, word list or dump is writing in the index directory " +
                         platform::Cp932ToUtf8(ProgramDirectory(index_dir)) +
                         " (waited 5 seconds); try again when it has finished\n");

  // Reading the pipe lets the first build end.
  std::string first_err;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    first_err.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  EXPECT_EQ(first.Wait().status, 0);
  EXPECT_EQ(first_err.substr(filled), "Finished!\n");

  // The same build alone, into another directory, leaves the same files.
  const fs::path lone = temp.path() / "lone";
  fs::create_directories(lone);
  std::vector<std::string> lone_build = {"--profile", temp / "LONE.INI"};
  lone_build.insert(lone_build.end(), build.begin(), build.end());
  lone_build.back() = lone.string();
  ASSERT_EQ(RunProcess(lone_build, temp.path(), temp.path() / "scratch").status, 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(lone)) names.push_back(entry.path().filename());
  EXPECT_GE(names.size(), 5u);
  for (const std::string& name : names) {
    EXPECT_EQ(ReadBytes((index_dir / name).string()), ReadBytes((lone / name).string())) << name;
  }
}

// Runs indexer-cli with stderr on a terminal, sends `signal_number` once its output holds
// `marker`, and waits for it to end.
Outcome RunAndSignal(const std::vector<std::string>& arguments, const fs::path& directory,
                     const fs::path& scratch, std::string_view marker, int signal_number) {
  ChildProcess child(CliLaunch(arguments, directory, scratch, ErrorOutput::kTerminal));
  bool signalled = false;
  child.ReadTerminal([&](const std::string& text) {
    if (!signalled && text.find(marker) != std::string::npos) {
      child.Signal(signal_number);
      signalled = true;
    }
  });
  return child.Wait();
}

// Writes `files` source files T0.TXT, T1.TXT, ... of about `bytes` bytes each into `directory`:
// CR LF lines of ten generated words, always the same.
void WriteGeneratedSources(const fs::path& directory, int files, std::size_t bytes) {
  fs::create_directories(directory);
  std::uint32_t seed = 7;
  for (int file = 0; file < files; ++file) {
    std::string text;
    while (text.size() < bytes) {
      for (int word = 0; word < 10; ++word) {
        seed = seed * 1103515245u + 12345u;
        std::uint32_t n = (seed >> 8) % 300000;
        do {
          text += static_cast<char>('a' + n % 26);
          n /= 26;
        } while (n != 0);
        text += ' ';
      }
      text += "\r\n";
    }
    WriteBytes((directory / ("T" + std::to_string(file) + ".TXT")).string(), text);
  }
}

// Temporaries of replacements and spill files in a directory.
std::vector<std::string> Leftovers(const fs::path& directory) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") != std::string::npos || name.starts_with("$$SPILL$$")) {
      found.push_back(name);
    }
  }
  return found;
}

// Every file of a directory but the hidden lock files, by name, with its bytes.
std::map<std::string, std::string> FilesOf(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(".")) files[name] = ReadBytes(entry.path().string());
  }
  return files;
}

// Scanning files side by side and building buckets side by side changes nothing of what a build
// writes: file IDs, partial file names, the source-file tables and every index file are those of
// one file after another, whatever order the workers finish in. The sources differ in size so
// that they finish out of order; an empty one leaves a gap in the partial files.
TEST_F(CliTest, BuildsOnOneAndOnSeveralThreadsWriteTheSameBytes) {
  const fs::path sources = temp.path() / "sources";
  WriteGeneratedSources(sources, 3, 1u << 20);
  WriteBytes((sources / "T3.TXT").string(), "");
  WriteBytes((sources / "T4.TXT").string(), "tiny file\r\nof two lines\r\n");
  WriteBytes((sources / "T5.TXT").string(), "\x82\xa0\x82\xa2 kana \x83\x41 and 3.14\r\n");
  fs::copy(kSamples / "ej", sources);
  const struct {
    std::string_view name;
    std::vector<std::string> arguments;
  } builds[] = {
      {"generic",
       {"build", "generic", "--dir", sources.string(), "--files", "*.TXT", "--index-dir",
        index_dir.string()}},
      {"ej",
       {"build", "ej", "--dir", sources.string(), "--general", "FENG5*.*", "--tech", "T*.TXT",
        "--proper", "FENGKOYU.TXT", "--abbrev", "", "--supplement", "FENGHOI.TXT", "--bilingual",
        "BILING.TXT", "--index-dir", index_dir.string()}},
  };
  for (const auto& build : builds) {
    SCOPED_TRACE(build.name);
    std::map<std::string, std::string> first_index;
    std::string first_profile;
    for (const std::string jobs : {"1", "4", "2"}) {
      SCOPED_TRACE("--jobs " + jobs);
      std::vector<std::string> arguments = build.arguments;
      arguments.insert(arguments.end(), {"--jobs", jobs});
      const Outcome run = Cli(arguments);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(Cli({"wordlist"}).status, 0);
      if (build.name == "ej") {
        EXPECT_EQ(Cli({"dump"}).status, 0);
      }
      const std::map<std::string, std::string> index = FilesOf(index_dir);
      if (jobs == "1") {
        first_index = index;
        first_profile = ReadBytes(profile);
        EXPECT_TRUE(index.contains("$$TMP$$.#"));
        EXPECT_TRUE(index.contains("qvxindex.ini"));
        continue;
      }
      EXPECT_EQ(index.size(), first_index.size());
      for (const auto& [name, bytes] : first_index) {
        EXPECT_TRUE(index.contains(name) && index.at(name) == bytes) << name;
      }
      EXPECT_EQ(ReadBytes(profile), first_profile);
    }
  }
}

// The partial index files in a directory, by name, sorted.
std::vector<std::string> PartialFiles(const fs::path& directory) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("IDX_TEST.")) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Ctrl-C or SIGTERM in the middle of a build ends it with 130 or 143 and a message, leaves no
// temporary or spill file, and leaves the index as a killed build would: the previous letter
// files while it scans, with the partial files of the first source files (never one of a later
// file without those before it, however many files were scanned at once), and every partial
// file for a merge once it consolidates.
TEST_F(CliTest, AnInterruptedBuildCleansUpAndCanBeFinishedByAMerge) {
  BuildEnglishJapaneseSamples();  // the previous index, in the English-Japanese directory
  std::map<std::string, std::string> previous;
  for (const auto& entry : fs::directory_iterator(index_dir)) {
    if (entry.path().filename().string().starts_with("$$TMP$$.")) {
      previous[entry.path().filename().string()] = ReadBytes(entry.path().string());
    }
  }
  // Six source files of 2 MB of generated words, enough to spill in consolidation.
  const fs::path big = temp.path() / "big";
  WriteGeneratedSources(big, 6, 2u << 20);
  const std::vector<std::string> all_partial_files = {"IDX_TEST.000", "IDX_TEST.001",
                                                      "IDX_TEST.002", "IDX_TEST.003",
                                                      "IDX_TEST.004", "IDX_TEST.005"};
  for (const std::string jobs : {"1", "4"}) {
    SCOPED_TRACE("--jobs " + jobs);
    for (const std::string& name : PartialFiles(index_dir)) fs::remove(index_dir / name);
    const std::vector<std::string> build = {
        "--profile", profile, "build",       "generic",          "--dir",  big.string(),
        "--files",   "*.TXT", "--index-dir", index_dir.string(), "--jobs", jobs};

    Outcome run = RunAndSignal(build, temp.path(), temp.path() / "scratch", "file 2 of", SIGINT);
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_NE(run.err.find("error: interrupted: the build did not finish"), std::string::npos)
        << run.err;
    EXPECT_EQ(Leftovers(index_dir), std::vector<std::string>{});
    const std::vector<std::string> partial = PartialFiles(index_dir);
    EXPECT_EQ(partial, std::vector<std::string>(all_partial_files.begin(),
                                                all_partial_files.begin() +
                                                    static_cast<std::ptrdiff_t>(partial.size())));
    // One file after another, the second file's scan begins once the first file's is written.
    if (jobs == "1") {
      EXPECT_FALSE(partial.empty());
    }
    for (const auto& [name, bytes] : previous) {
      EXPECT_EQ(ReadBytes((index_dir / name).string()), bytes) << name;
    }

    run = RunAndSignal(build, temp.path(), temp.path() / "scratch",
                       "現在アルファベットごとにインデックスをまとめています", SIGTERM);
    EXPECT_EQ(run.status, 143) << run.err;
    EXPECT_EQ(Leftovers(index_dir), std::vector<std::string>{});
    EXPECT_EQ(PartialFiles(index_dir), all_partial_files);

    // The merge finishes the index as the build alone would have.
    run = Cli({"merge", "--jobs", jobs});
    EXPECT_EQ(run.status, 0) << run.err;
    const fs::path lone = temp.path() / ("lone" + jobs);
    fs::create_directories(lone);
    std::vector<std::string> lone_build = build;
    lone_build[1] = temp / ("LONE" + jobs + ".INI");
    lone_build[9] = lone.string();
    ASSERT_EQ(RunProcess(lone_build, temp.path(), temp.path() / "scratch").status, 0);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(lone)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with("$$TMP$$.") && name != "wordlist.qvx") continue;
      EXPECT_EQ(ReadBytes((index_dir / name).string()), ReadBytes(entry.path().string())) << name;
      ++compared;
    }
    EXPECT_GT(compared, 20);
    // The next round starts from this index: its letter files are the ones to keep.
    previous.clear();
    for (const auto& entry : fs::directory_iterator(index_dir)) {
      if (entry.path().filename().string().starts_with("$$TMP$$.")) {
        previous[entry.path().filename().string()] = ReadBytes(entry.path().string());
      }
    }
  }
}

TEST_F(CliTest, MergeConsolidatesWhatAStoppedBuildLeft) {
  // "qvxindex.ini" cannot be written: the build stops after its first partial index file.
  fs::create_directories(index_dir / "qvxindex.ini");
  Outcome run =
      Cli({"build", "ej", "--dir", (kSamples / "ej").string(), "--index-dir", index_dir.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("qvxindex.ini"), std::string::npos) << run.err;
  ASSERT_TRUE(fs::exists(index_dir / "IDX_TEST.000"));
  EXPECT_FALSE(fs::exists(index_dir / "$$TMP$$.A"));

  run = Cli({"merge"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "マージ完了!!\n");
  EXPECT_FALSE(fs::exists(index_dir / "IDX_TEST.000"));
  EXPECT_TRUE(fs::exists(index_dir / "$$TMP$$.A"));
  EXPECT_EQ(Cli({"search", "apple"}).out, Lines({kAppleLines[0], kAppleLines[1]}));

  run = Cli({"merge"});  // nothing left to merge
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "マージに失敗しました(;_;)\n");
}

TEST_F(CliTest, WordListAndDump) {
  BuildEnglishJapaneseSamples();
  const std::string built_list = ReadBytes((index_dir / "wordlist.qvx").string());
  fs::remove(index_dir / "wordlist.qvx");
  Outcome run = Cli({"wordlist"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "終了しました\n");
  EXPECT_EQ(ReadBytes((index_dir / "wordlist.qvx").string()), built_list);

  run = Cli({"dump"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  for (const char bucket : std::string_view("_ABCDEFGHIJKLMNOPQRSTUVWXYZ#")) {
    EXPECT_TRUE(fs::exists(index_dir / (std::string("DUMP.") + bucket))) << bucket;
  }
  const std::string dump_a = ReadBytes((index_dir / "DUMP.A").string());
  EXPECT_NE(
      dump_a.find("Word : apple\r\n[[ " + platform::UpperCased(ProgramDirectory(kSamples / "ej")) +
                  "FENG5A.TXT ]]\r\n9 10 \r\n"),
      std::string::npos);

  // A word list that cannot be written: the window's message names it, and the front end fails.
  fs::remove(index_dir / "wordlist.qvx");
  fs::create_directories(index_dir / "wordlist.qvx");
  run = Cli({"wordlist"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "warning: " + (index_dir / "wordlist.qvx").string() +
                         " を作成できません。単語リストは書き込まれませんでした。\n"
                         "error: cannot write the word list " +
                         platform::Cp932ToUtf8(ProgramDirectory(index_dir)) + "wordlist.qvx\n");

  // A dump into a directory that is gone.
  fs::remove_all(index_dir);
  run = Cli({"dump"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("error: cannot create ", 0), 0u) << run.err;
}

// With a fresh profile the word list and the dump have no index directory; the window would
// write into the current directory, replacing files of those names there.
TEST_F(CliTest, WordListAndDumpWithoutIndexDirectoryAreRefused) {
  WriteBytes(temp / "wordlist.qvx", "someone's file");
  WriteBytes(temp / "DUMP.A", "someone's file");
  const struct {
    std::string command;
    std::string key;
  } cases[] = {{"wordlist", "Current/IndexDir"}, {"dump", "FENGDIC/IndexDir"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome run = Cli({c.command});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "error: no index directory: " + c.key +
                           " of the profile is empty (a build sets it); nothing was written\n");
  }
  EXPECT_EQ(ReadBytes(temp / "wordlist.qvx"), "someone's file");
  EXPECT_EQ(ReadBytes(temp / "DUMP.A"), "someone's file");
  EXPECT_FALSE(fs::exists(temp.path() / "DUMP._"));
}

TEST_F(CliTest, KeywordsAreCheckedAsTheDialogChecksThem) {
  const struct {
    std::string keyword;
    std::string_view message;
  } cases[] = {
      {"red apple", "一語単位で御願いします!!"},
      {" apple", "不正な文字が入力されました!!英数字で始まってないとダメです。"},
      {"りんご", "２バイトコードは使用できません!!"},
      {"appleりんご", "２バイトコードは使用できません!!"},
      {"", "キーワードを入力してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    const Outcome run = Cli({"search", c.keyword});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(c.message) + "\n");
    EXPECT_FALSE(fs::exists(profile)) << "the dialog's OK was not reached";
  }
}

TEST_F(CliTest, AnIndexFileOfAnotherVersionFailsTheSearch) {
  BuildEnglishJapaneseSamples();
  WriteBytes((index_dir / "$$TMP$$.A").string(), std::string("\x05\x00\x00", 3));
  const Outcome run = Cli({"search", "apple"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("warning: このプログラムが対応していないインデックス形式です。", 0), 0u)
      << run.err;
  // A letter index file that does not exist lists nothing, as the program does.
  fs::remove(index_dir / "$$TMP$$.A");
  EXPECT_EQ(Cli({"search", "apple"}).status, 0);
}

TEST_F(CliTest, WithoutProfileOptionTheProfileIsInTheConfigurationFolder) {
  const Outcome run = RunProcess({"build", "generic", "--dir", (kSamples / "generic").string(),
                                  "--files", "NOTES.TXT", "--index-dir", index_dir.string()},
                                 temp.path(), temp.path() / "scratch");
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path default_profile = temp.path() / "scratch/config/indexer/INDEXER.INI";
  ASSERT_TRUE(fs::exists(default_profile));
  EXPECT_NE(ReadBytes(default_profile.string()).find("[Generic]\r\nFileName=NOTES.TXT\r\n"),
            std::string::npos);
}

TEST_F(CliTest, ProgressLineOnlyOnATerminalAndNotWhenQuiet) {
  std::vector<std::string> build = {"--profile",   profile,
                                    "build",       "ej",
                                    "--dir",       (kSamples / "ej").string(),
                                    "--bilingual", "BILING.TXT",
                                    "--index-dir", index_dir.string()};
  Outcome run = RunProcess(build, temp.path(), temp.path() / "scratch", ErrorOutput::kTerminal);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string samples_ej =
      platform::Cp932ToUtf8(platform::UpperCased(ProgramDirectory(kSamples / "ej")));
  // Each line begins with the amount done of the source files' (then the partial files') bytes.
  EXPECT_NE(run.err.find("\r[0/"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" KiB] file 1 of 3: " + samples_ej + "FENG5A.TXT"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(" KiB] file 3 of 3: " + samples_ej + "BILING.TXT"), std::string::npos);
  EXPECT_NE(run.err.find(" KiB] 現在アルファベットごとにインデックスをまとめています"),
            std::string::npos);
  // The line is erased before the message (the terminal turns "\n" into "\r\n").
  EXPECT_NE(run.err.find("\r\x1b[KFinished!\r\n"), std::string::npos) << run.err;

  build.insert(build.begin() + 2, "--quiet");
  run = RunProcess(build, temp.path(), temp.path() / "scratch", ErrorOutput::kTerminal);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "Finished!\r\n");
}

// Runs indexer-cli with `environment` added, killed with SIGKILL just before a chosen deletion
// when the environment asks for it (kill_on_unlink.cpp).
Outcome RunKilledAtDeletion(const std::vector<std::string>& arguments, const fs::path& directory,
                            const fs::path& scratch, std::string_view match, int at) {
  ProcessLaunch launch = CliLaunch(arguments, directory, scratch);
  launch.environment.insert(launch.environment.end(),
                            {{"LD_PRELOAD", INDEXER_KILL_ON_UNLINK_PATH},
                             {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                             {"KILL_ON_UNLINK_MATCH", std::string(match)},
                             {"KILL_ON_UNLINK_AT", std::to_string(at)}});
  return testing_support::RunProcess(launch);
}

// One flush or rename that a run made, as record_syncs.cpp writes them down.
struct SyncEvent {
  std::string call;  // fsync, fdatasync, syncfs, rename
  std::string path;  // the file flushed, or the target of a rename
};

// Runs indexer-cli with record_syncs.cpp preloaded and returns its flushes and renames in order.
std::vector<SyncEvent> RunRecordingSyncs(const std::vector<std::string>& arguments,
                                         const fs::path& directory, const fs::path& scratch,
                                         const fs::path& log) {
  ProcessLaunch launch = CliLaunch(arguments, directory, scratch);
  launch.environment.insert(launch.environment.end(),
                            {{"LD_PRELOAD", INDEXER_RECORD_SYNCS_PATH},
                             {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                             {"RECORD_SYNCS_LOG", log.string()}});
  const Outcome run = testing_support::RunProcess(launch);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<SyncEvent> events;
  std::istringstream lines(ReadBytes(log.string()));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    SyncEvent event;
    fields >> event.call >> event.path;
    if (event.call == "rename") fields >> event.path;  // the target
    events.push_back(event);
  }
  return events;
}

// A build flushes a constant number of times, whatever the number of source files, and in an
// order that keeps what a system crash leaves usable: every partial file and the source-file
// tables of both profiles reach the disk before the first letter file of the new index
// replaces an old one, so that from then on a merge can finish the index from what is on disk.
TEST_F(CliTest, ABuildFlushesAConstantNumberOfTimesAndThePartialFilesBeforeTheLetterFiles) {
  std::size_t flushes_of_two = 0;
  for (const int files : {2, 7}) {
    SCOPED_TRACE(std::to_string(files) + " files");
    const fs::path sources = temp.path() / ("sources" + std::to_string(files));
    WriteGeneratedSources(sources, files, 30000);
    const fs::path index = temp.path() / ("index" + std::to_string(files));
    fs::create_directories(index);
    const std::string profile_path = temp / ("SYNCS" + std::to_string(files) + ".INI");
    const std::vector<SyncEvent> events = RunRecordingSyncs(
        {"--profile", profile_path, "build", "generic", "--dir", sources.string(), "--files",
         "*.TXT", "--index-dir", index.string(), "--jobs", "2"},
        temp.path(), temp.path() / "scratch", temp.path() / ("syncs" + std::to_string(files)));

    const auto names = [](const SyncEvent& event, std::string_view name) {
      return event.path.ends_with(name);
    };
    const auto first_letter_file =
        std::find_if(events.begin(), events.end(), [&](const SyncEvent& event) {
          return event.call == "rename" && event.path.find("/$$TMP$$.") != std::string::npos;
        });
    ASSERT_NE(first_letter_file, events.end());
    // The last replacement of each file that must be on disk before the letter files.
    int partial_files = 0;
    std::map<std::string, std::ptrdiff_t> last_replaced;
    for (auto event = events.begin(); event != first_letter_file; ++event) {
      if (event->call != "rename") continue;
      const std::string name = fs::path(event->path).filename().string();
      if (name.starts_with("IDX_TEST.")) {
        ++partial_files;
        last_replaced["partial files"] = event - events.begin();
      } else if (names(*event, "/qvxindex.ini") || event->path == profile_path) {
        last_replaced[name] = event - events.begin();
      }
    }
    EXPECT_EQ(partial_files, files);
    EXPECT_EQ(last_replaced.size(), 3u);
    for (const auto& [what, at] : last_replaced) {
      SCOPED_TRACE(what);
      const bool flushed =
          std::any_of(events.begin() + at + 1, first_letter_file, [&](const SyncEvent& event) {
            if (what == "partial files") {
              return event.call == "syncfs";
            }
            return event.call == "fsync" && names(event, "/" + what);
          });
      EXPECT_TRUE(flushed);
    }
    const auto flushes = static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(),
        [](const SyncEvent& event) { return event.call == "fsync" || event.call == "fdatasync"; }));
    if (files == 2) {
      flushes_of_two = flushes;
    } else {
      EXPECT_EQ(flushes, flushes_of_two);
    }
  }
}

// The names in `directory` that begin with `prefix`.
std::vector<std::string> NamesBeginningWith(const fs::path& directory, std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A build killed (kill -9) at any step of the deletion of the partial files it has consolidated,
// even once more while the next command finishes that deletion: the next merge leaves exactly
// the index of a build alone, and never rebuilds it from the few partial files left.
TEST_F(CliTest, AKillWhileThePartialFilesAreDeletedLeavesAnIndexAMergeKeeps) {
  const fs::path sources = temp.path() / "sources";
  WriteGeneratedSources(sources, 4, 20000);
  const auto build_into = [&](const std::string& profile_path, const fs::path& index) {
    return std::vector<std::string>{"--profile",    profile_path,
                                    "build",        "ej",
                                    "--dir",        sources.string(),
                                    "--general",    "T*.TXT",
                                    "--tech",       "",
                                    "--proper",     "",
                                    "--abbrev",     "",
                                    "--supplement", "",
                                    "--bilingual",  "",
                                    "--index-dir",  index.string()};
  };
  const fs::path lone = temp.path() / "lone";
  fs::create_directories(lone);
  ASSERT_EQ(
      RunProcess(build_into(temp / "LONE.INI", lone), temp.path(), temp.path() / "scratch").status,
      0);
  const auto expect_index_of_lone_build = [&] {
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(lone)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".")) continue;
      EXPECT_EQ(ReadBytes((index_dir / name).string()), ReadBytes(entry.path().string())) << name;
      ++compared;
    }
    EXPECT_GT(compared, 20);
    EXPECT_EQ(NamesBeginningWith(index_dir, "IDX_TEST."), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(index_dir / ".indexer-consumed"));
  };

  struct Kill {
    std::string match;  // of the path of the deletions counted
    int at;             // the one killed before
    std::size_t partial_files_left;
  };
  std::vector<Kill> kills;
  for (int at = 1; at <= 4; ++at) kills.push_back({"IDX_TEST.", at, 5u - at});
  kills.push_back({".indexer-consumed", 1, 0});  // every partial file gone, the record not
  for (const Kill& kill : kills) {
    SCOPED_TRACE(kill.match + " " + std::to_string(kill.at));
    fs::remove_all(index_dir);
    fs::create_directories(index_dir);
    Outcome run = RunKilledAtDeletion(build_into(profile, index_dir), temp.path(),
                                      temp.path() / "scratch", kill.match, kill.at);
    ASSERT_EQ(run.status, 128 + SIGKILL) << run.err;
    EXPECT_EQ(NamesBeginningWith(index_dir, "IDX_TEST.").size(), kill.partial_files_left);
    EXPECT_TRUE(fs::exists(index_dir / ".indexer-consumed"));

    run = Cli({"merge"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "マージ完了!!\n");
    expect_index_of_lone_build();
  }

  // Killed again while the merge finishes the deletion, then merged again.
  fs::remove_all(index_dir);
  fs::create_directories(index_dir);
  ASSERT_EQ(RunKilledAtDeletion(build_into(profile, index_dir), temp.path(),
                                temp.path() / "scratch", "IDX_TEST.", 2)
                .status,
            128 + SIGKILL);
  ASSERT_EQ(RunKilledAtDeletion({"--profile", profile, "merge"}, temp.path(),
                                temp.path() / "scratch", "IDX_TEST.", 2)
                .status,
            128 + SIGKILL);
  EXPECT_EQ(NamesBeginningWith(index_dir, "IDX_TEST.").size(), 2u);
  EXPECT_EQ(Cli({"merge"}).status, 0);
  expect_index_of_lone_build();

  // A build after a killed one finishes the deletion first: nothing of the earlier run is
  // merged into it.
  ASSERT_EQ(RunKilledAtDeletion(build_into(profile, index_dir), temp.path(),
                                temp.path() / "scratch", "IDX_TEST.", 3)
                .status,
            128 + SIGKILL);
  const Outcome run =
      RunProcess(build_into(profile, index_dir), temp.path(), temp.path() / "scratch");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "Finished!\n");
  expect_index_of_lone_build();
}

TEST_F(CliTest, PartialFilesOfAnEarlierBuildMergedIntoABuildAreNamed) {
  store::CStringTreeIndex stale;
  stale.Insert("stale", 0, 40, 3, 9);
  store::WriteIndexFile(stale, platform::ProgramPathOfHost((index_dir / "IDX_TEST.OLD").string()));
  const Outcome run = Cli({"build", "generic", "--dir", (kSamples / "generic").string(), "--files",
                           "*.TXT", "--index-dir", index_dir.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "Finished!\nwarning: partial index files left by an earlier build that did "
            "not finish were merged into this index: " +
                platform::Cp932ToUtf8(ProgramDirectory(index_dir)) + "IDX_TEST.OLD\n");
}

// A path whose upper-cased form names two host directories or files is refused, naming both,
// never guessed.
TEST_F(CliTest, NamesThatUpperCaseToTwoHostEntriesAreRefused) {
  fs::create_directories(temp.path() / "d");
  fs::create_directories(temp.path() / "D");
  WriteBytes(temp / "d/x.txt", "lower\r\n");
  WriteBytes(temp / "D/x.txt", "upper\r\n");
  Outcome run = Cli({"build", "generic", "--dir", (temp.path() / "d").string(), "--files", "*.txt",
                     "--index-dir", index_dir.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "error: the path " +
                         platform::Cp932ToUtf8(ProgramDirectory(temp.path() / "d")) +
                         " names both " + (temp.path() / "D").string() + " and " +
                         (temp.path() / "d").string() +
                         " once letter case is ignored; rename one of them\n");
  EXPECT_EQ(NamesBeginningWith(index_dir, "$$TMP$$"), std::vector<std::string>{});

  // An index directory with a sibling of the same upper-cased name: nothing is written in
  // either, and the profile keeps its values.
  fs::create_directories(temp.path() / "idx");
  fs::create_directories(temp.path() / "IDX");
  const std::string before = fs::exists(profile) ? ReadBytes(profile) : "";
  run = Cli({"build", "generic", "--dir", (kSamples / "generic").string(), "--files", "*.TXT",
             "--index-dir", (temp.path() / "idx").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(" names both " + (temp.path() / "IDX").string() + " and " +
                         (temp.path() / "idx").string()),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_empty(temp.path() / "idx"));
  EXPECT_TRUE(fs::is_empty(temp.path() / "IDX"));
  EXPECT_EQ(ReadBytes(profile), before);

  // Two names that differ only in bytes the code page lacks list alike: both are refused, and
  // named apart.
  const fs::path odd = temp.path() / "odd";
  fs::create_directories(odd);
  WriteBytes((odd / "a\xfe.txt").string(), "first\r\n");
  WriteBytes((odd / "a\xff.txt").string(), "second\r\n");
  WriteBytes((odd / "b.txt").string(), "plain\r\n");
  run = Cli({"build", "generic", "--dir", odd.string(), "--files", "*.txt", "--index-dir",
             index_dir.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Finished!\nwarning: " + odd.string() + "/a\\xFE.txt and " + odd.string() +
                         "/a\\xFF.txt are the same name once upper-cased; neither was indexed\n"
                         "error: not every source file was indexed (see the warnings)\n");
  EXPECT_EQ(Cli({"search", "first"}).out, "");
  EXPECT_EQ(Cli({"search", "plain"}).out, "plain\n");
}

TEST_F(CliTest, ASearchOfAnIndexThatCannotBeReadFails) {
  const fs::path missing = temp.path() / "missing";
  {
    auto file = platform::ProfileFile::AtHostPath(profile, false);
    file->WriteString("Current", "IndexDir", ProgramDirectory(missing));
  }
  Outcome run = Cli({"search", "apple"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "error: the index directory " +
                         platform::Cp932ToUtf8(ProgramDirectory(missing)) + " does not exist\n");

  BuildEnglishJapaneseSamples();
  EXPECT_EQ(Cli({"search", "zebra"}).status, 0) << "no word in bucket Z: not found";
  fs::remove(index_dir / "$$TMP$$.A");
  fs::create_directories(index_dir / "$$TMP$$.A");
  run = Cli({"search", "apple"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "error: cannot open " + platform::Cp932ToUtf8(ProgramDirectory(index_dir)) +
                         "$$TMP$$.A: Is a directory\n");

  // A profile that cannot record the tag form: a warning, and the search goes on (it finds no
  // index in the current directory, which the empty profile names).
  fs::create_directories(temp.path() / "PROFILE-DIR");
  run = RunProcess({"--profile", temp / "PROFILE-DIR", "search", "--tag", "apple"}, temp.path(),
                   temp.path() / "scratch");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "warning: cannot read " +
                         platform::Cp932ToUtf8(platform::ProgramPathOfHost(temp / "PROFILE-DIR")) +
                         ": Is a directory; the tag form is not recorded, the search goes on\n");
}

// SIGTERM (twice, as an impatient user sends it) while the dump writes: exit 143 with the
// message, and no temporary left of the dump file being written.
TEST_F(CliTest, AStoppedDumpCleansUpEvenWhenSignalledTwice) {
  const fs::path sources = temp.path() / "sources";
  WriteGeneratedSources(sources, 2, 3u << 20);
  ASSERT_EQ(Cli({"build", "ej", "--dir", sources.string(), "--general", "T*.TXT", "--tech", "",
                 "--proper", "", "--abbrev", "", "--supplement", "", "--bilingual", "",
                 "--index-dir", index_dir.string()})
                .status,
            0);
  ChildProcess child(
      CliLaunch({"--profile", profile, "dump"}, temp.path(), temp.path() / "scratch"));
  // Signalled once it writes a dump file.
  bool signalled = false;
  while (!signalled) {
    for (const auto& entry : fs::directory_iterator(index_dir)) {
      if (entry.path().filename().string().starts_with(".DUMP.")) signalled = true;
    }
    if (!child.Running()) break;
  }
  ASSERT_TRUE(signalled) << "the dump ended before it could be signalled";
  child.Signal(SIGTERM);
  ::usleep(2000);
  child.Signal(SIGTERM);
  const Outcome run = child.Wait();
  EXPECT_EQ(run.status, 143);
  EXPECT_EQ(run.err,
            "error: interrupted: the dump did not finish (the dump files of the buckets before it "
            "are written): run 'indexer-cli dump' again\n");
  EXPECT_EQ(Leftovers(index_dir), std::vector<std::string>{});
}

}  // namespace

// End-to-end tests of the merge, word-list and dump commands.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <string>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/file_error.h"
#include "platform/shift_jis.h"
#include "shell/dump_command.h"
#include "shell/merge_command.h"
#include "shell/word_list_command.h"
#include "store/index_file_writer.h"
#include "store/letter_bucket.h"
#include "test_support/current_directory.h"
#include "testing/command_fixture.h"

namespace shell {
namespace {

using testing_support::CommandFixture;
using testing_support::Sjis;

// The fixture names the "idx" folder as the index directory in both profile sections, FENGDIC and
// Current, so a merge reads and writes in one place unless a test changes one of them.
class IndexCommandsTest : public ::testing::Test {
 protected:
  IndexCommandsTest() : idx(fixture.Folder("idx")) {
    fixture.app().WriteString("FENGDIC", "IndexDir", idx);
    fixture.app().WriteString("Current", "IndexDir", idx);
  }

  // Writes an index file with one word whose stored values come from file_id: for file_id 2 the
  // entry carries 20 and 2. This lets each partial file be told apart by its id.
  void WritePartial(const std::string& directory, const std::string& name, const char* word,
                    int file_id) {
    store::CStringTreeIndex index;
    index.Insert(word, 0, 10 * file_id, 1, static_cast<std::int16_t>(file_id));
    store::WriteIndexFile(index, directory + name);
  }

  CommandFixture fixture;
  std::string idx;
};

// While another process writes in the index directory, every writing command is refused before
// it touches a file; what a killed process left there goes with the next command.
TEST_F(IndexCommandsTest, WritingCommandsAreRefusedWhileAnotherProcessHoldsTheDirectory) {
  // One partial index file and one letter file ($$TMP$$.B), so that every command finds something
  // it would otherwise read or replace.
  WritePartial(idx, "IDX_TEST.000", "apple", 0);
  WritePartial(idx, "$$TMP$$.B", "banana", 1);
  const std::string lock_path =
      fixture.temp / ("idx/" + std::string(platform::DirectoryLock::kLockFileName));
  // Another holder of the directory's lock: an exclusive flock on the lock file, taken without
  // waiting, so the assertion fails at once if the lock were already held.
  const int other = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  // The writes made by the constructor are forgotten, so the check below sees only what the
  // commands write.
  fixture.profiles.Clear();

  // Every writing command, a general build included, must throw before it changes anything.
  const std::function<void()> commands[] = {
      [&] { RunMergeCommand(fixture.context); },
      [&] { RunWordListCommand(fixture.context); },
      [&] { RunDumpCommand(fixture.context); },
      [&] { fixture.BuildGeneralFiles(fixture.Folder("dic"), idx, "*.TXT"); },
  };
  for (const auto& command : commands) {
    EXPECT_THROW(command(), platform::DirectoryInUseError);
    // The busy count is back to zero even though the command threw.
    EXPECT_EQ(fixture.context.busy(), 0);
  }
  // No beep and no message: the refusal reaches the caller only as the exception.
  EXPECT_TRUE(fixture.ui.events().empty());
  // The build registered nothing (the fixture saved the dialog's values before it).
  for (const std::string& write : fixture.profiles.writes()) {
    EXPECT_EQ(write.find("[FileID]"), std::string::npos) << write;
    EXPECT_EQ(write.find("[Length]"), std::string::npos) << write;
  }
  // The partial file is still there, and neither a word list nor a dump was made.
  EXPECT_TRUE(fixture.Exists("idx/IDX_TEST.000"));
  EXPECT_FALSE(fixture.Exists("idx/wordlist.qvx"));
  EXPECT_FALSE(fixture.Exists("idx/DUMP.B"));
  ::close(other);

  // A killed consolidation's spill file and temporary go with the next command there.
  fixture.WriteFile("idx/$$SPILL$$.A", "spilled");
  // A child that exits at once leaves a process id that no longer runs, so the temporary named
  // after it below is one whose writer is gone.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string temporary = "idx/.$$TMP$$.A.tmp-" + std::to_string(ended) + "-0123abcd";
  fixture.WriteFile(temporary, "half");
  // The merge takes the lock, which removes the spill file and the temporary, and then runs.
  EXPECT_TRUE(RunMergeCommand(fixture.context));
  EXPECT_FALSE(fixture.Exists("idx/$$SPILL$$.A"));
  EXPECT_FALSE(fixture.Exists(temporary));
}

// File-name letter case does not matter: the lower-case idx_test.001 is consumed along with the
// two upper-case partial files.
TEST_F(IndexCommandsTest, MergeTwice) {
  WritePartial(idx, "IDX_TEST.000", "apple", 0);
  WritePartial(idx, "idx_test.001", "banana", 1);
  WritePartial(idx, "IDX_TEST.002", "avocado", 2);

  EXPECT_TRUE(RunMergeCommand(fixture.context));
  EXPECT_EQ(fixture.ui.events(), (std::vector<std::string>{"beep", Sjis("message: マージ完了!!")}));
  for (const char* partial : {"idx/IDX_TEST.000", "idx/idx_test.001", "idx/IDX_TEST.002"}) {
    EXPECT_FALSE(fixture.Exists(partial));
  }
  EXPECT_TRUE(fixture.Exists("idx/$$TMP$$.A"));
  EXPECT_TRUE(fixture.Exists("idx/$$TMP$$.B"));
  EXPECT_TRUE(fixture.Exists("idx/wordlist.qvx"));

  // A second merge finds no partial files left, so it reports failure, and each run beeps once.
  EXPECT_FALSE(RunMergeCommand(fixture.context));
  EXPECT_EQ(fixture.ui.messages().back().text, Sjis("マージに失敗しました(;_;)"));
  EXPECT_EQ(fixture.ui.beeps(), 2);
  EXPECT_EQ(fixture.context.busy(), 0);
}

// The partial files come from the FENGDIC directory, and the letter file and word list go to the
// Current one.
TEST_F(IndexCommandsTest, MergeReadsTheEnglishJapaneseDirectoryAndWritesTheCurrentOne) {
  const std::string current = fixture.Folder("current");
  fixture.app().WriteString("Current", "IndexDir", current);
  WritePartial(idx, "IDX_TEST.000", "apple", 0);
  RunMergeCommand(fixture.context);
  EXPECT_EQ(fixture.ui.messages().back().text, Sjis("マージ完了!!"));
  EXPECT_FALSE(fixture.Exists("idx/IDX_TEST.000"));
  EXPECT_FALSE(fixture.Exists("idx/$$TMP$$.A"));
  EXPECT_TRUE(fixture.Exists("current/$$TMP$$.A"));
  EXPECT_TRUE(fixture.Exists("current/wordlist.qvx"));
}

TEST_F(IndexCommandsTest, MergeFailures) {
  // Both directory values empty: consolidation does nothing. An empty index directory names the
  // current directory, where the merge takes its lock: that is the temporary folder here.
  WritePartial(idx, "IDX_TEST.000", "apple", 0);
  fixture.app().WriteString("Current", "IndexDir", "");
  {
    const testing_support::ScopedCurrentDirectory in_temp(fixture.temp.path());
    RunMergeCommand(fixture.context);
    EXPECT_EQ(fixture.ui.messages().back().text, Sjis("マージに失敗しました(;_;)"));
    EXPECT_TRUE(fixture.Exists("idx/IDX_TEST.000"));

    // The listing cannot be made.
    fixture.context.SetFileLister([](std::string_view) { return std::nullopt; });
    RunMergeCommand(fixture.context);
    EXPECT_EQ(fixture.ui.messages().back().text, Sjis("失敗しました(/_;)"));
    fixture.context.SetFileLister(ListMatchingFiles);
  }

  // A partial file that ends inside a record: a file error, no completion message, and the
  // partial files stay for another try.
  fixture.app().WriteString("Current", "IndexDir", idx);
  fixture.WriteFile("idx/IDX_TEST.001", std::string("\x04\x06"
                                                    "apple\0\x01",
                                                    9));
  // Counted first, so the check below proves that the failed merge added no message.
  const std::size_t messages = fixture.ui.messages().size();
  EXPECT_THROW(RunMergeCommand(fixture.context), platform::FileError);
  EXPECT_EQ(fixture.ui.messages().size(), messages);
  EXPECT_EQ(fixture.context.busy(), 0);
  // Both busy counts, the context's and the document's, are zero again after the throw.
  EXPECT_EQ(fixture.document.busy(), 0);
  EXPECT_TRUE(fixture.Exists("idx/IDX_TEST.000"));
}

// The merge writes a word list too; it is removed so that the command below must write it anew.
TEST_F(IndexCommandsTest, WordListCommand) {
  WritePartial(idx, "IDX_TEST.000", "apple", 0);
  WritePartial(idx, "IDX_TEST.001", "3d", 1);
  RunMergeCommand(fixture.context);
  std::filesystem::remove(fixture.temp.path() / "idx/wordlist.qvx");

  EXPECT_TRUE(RunWordListCommand(fixture.context));
  EXPECT_EQ(fixture.ui.messages().back().text, Sjis("終了しました"));
  // The words come out sorted, "3d" before "apple".
  EXPECT_EQ(fixture.ReadFile("idx/wordlist.qvx"), std::string("\x02\x00\x02"
                                                              "3d\x05"
                                                              "apple",
                                                              11));

  // A word list that cannot be written is named, instead of "終了しました".
  fixture.app().WriteString("Current", "IndexDir", idx + "MISSING\\");
  // The directory named does not exist, so the list cannot be created and the command returns
  // false.
  EXPECT_FALSE(RunWordListCommand(fixture.context));
  EXPECT_EQ(fixture.ui.messages().back().text,
            platform::Utf8ToCp932(fixture.temp / "idx/MISSING/wordlist.qvx") +
                Sjis(" を作成できません。単語リストは書き込まれませんでした。"));
}

// With no index directory in the profile the current directory is no index: nothing is written
// there, and the message says why.
TEST_F(IndexCommandsTest, WordListWithoutAnIndexDirectoryIsRefused) {
  testing_support::ScopedCurrentDirectory cwd(fixture.temp.path());
  fixture.app().WriteString("Current", "IndexDir", "");
  EXPECT_FALSE(RunWordListCommand(fixture.context));
  EXPECT_FALSE(fixture.Exists("wordlist.qvx"));
  ASSERT_FALSE(fixture.ui.messages().empty());
  EXPECT_EQ(fixture.ui.messages().back().text,
            Sjis("インデックスディレクトリが決まっていません(まだインデックスを作成していません)。"
                 "単語リストは書き込まれませんでした。"));
  // The refusal is shown as a warning.
  EXPECT_EQ(fixture.ui.messages().back().icon, ui::MessageIcon::kWarning);
}

// Two dictionary files are built into the index, and the dump then writes one file for each letter
// bucket.
TEST_F(IndexCommandsTest, DumpOfABuiltIndex) {
  testing_support::ScopedCurrentDirectory cwd(fixture.temp.path());
  const std::string dic = fixture.Folder("dic");
  fixture.WriteFile("dic/FENG5A.TXT", Sjis("■apple : a\r\n■Ant : b\r\n"));
  fixture.WriteFile("dic/FENG5B.TXT", Sjis("■zzz : x\r\n■apple : c\r\n"));
  fixture.BuildGeneralFiles(dic, idx, "FENG5*.*");

  RunDumpCommand(fixture.context);
  // The dump names each source as the upper-cased dictionary folder followed by the file name.
  const std::string a = platform::UpperCased(dic) + "FENG5A.TXT";
  const std::string b = platform::UpperCased(dic) + "FENG5B.TXT";
  const std::string rule = "==========================\r\n";
  EXPECT_EQ(fixture.ReadFile("idx/DUMP.A"),
            rule + "Word : apple\r\n[[ " + a + " ]]\r\n1 \r\n[[ " + b + " ]]\r\n2 \r\n" +  //
                rule + "Word : ant\r\n[[ " + a + " ]]\r\n2 \r\n");
  EXPECT_EQ(fixture.ReadFile("idx/DUMP.Z"), rule + "Word : zzz\r\n[[ " + b + " ]]\r\n1 \r\n");
  // Buckets without a letter index file get an empty dump, and the dump goes on past them.
  for (int bucket = 0; bucket < store::kLetterBucketCount; ++bucket) {
    const std::string name = std::string("idx/DUMP.") + store::LetterBucketCharacter(bucket);
    ASSERT_TRUE(fixture.Exists(name)) << name;
    const char c = store::LetterBucketCharacter(bucket);
    if (c != 'A' && c != 'Z') {
      EXPECT_EQ(fixture.ReadFile(name), "") << name;
    }
  }
  EXPECT_EQ(fixture.context.busy(), 0);
  // The command made the index directory current.
  EXPECT_EQ(std::filesystem::current_path(), fixture.temp.path() / "idx");
}

// A relative index directory "idx\" is resolved against the current directory. The dump then makes
// idx current, and it must not look for an idx folder inside it.
TEST_F(IndexCommandsTest, DumpOfARelativeIndexDirectoryReadsItsLetterFiles) {
  testing_support::ScopedCurrentDirectory cwd(fixture.temp.path());
  WritePartial(idx, "$$TMP$$.A", "apple", 0);
  fixture.app().WriteString("FENGDIC", "IndexDir", "idx\\");
  RunDumpCommand(fixture.context);
  EXPECT_EQ(std::filesystem::current_path(), fixture.temp.path() / "idx");
  EXPECT_NE(fixture.ReadFile("idx/DUMP.A").find("Word : apple"), std::string::npos);
  EXPECT_FALSE(fixture.Exists("idx/idx"));
}

// A truncated B letter file makes the dump throw after DUMP.A is written, and the busy flag is
// cleared anyway.
TEST_F(IndexCommandsTest, DumpErrorsEndTheCommandWithTheFlagCleared) {
  testing_support::ScopedCurrentDirectory cwd(fixture.temp.path());
  fixture.WriteFile("idx/$$TMP$$.B", std::string("\x04\x02"
                                                 "b",
                                                 3));  // truncated
  EXPECT_THROW(RunDumpCommand(fixture.context), platform::FileError);
  EXPECT_EQ(fixture.context.busy(), 0);
  EXPECT_TRUE(fixture.Exists("idx/DUMP.A"));  // the buckets before it are done
}

}  // namespace
}  // namespace shell

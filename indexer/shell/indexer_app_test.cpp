// The desktop program without its windows: start-up, command routing and enable rules, the file
// commands, closing, and the view's layout of the text.

#include "shell/indexer_app.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialog_script.h"
#include "platform/directory_lock.h"
#include "platform/host_path.h"
#include "platform/message_pump.h"
#include "platform/recording_user_interface.h"
#include "platform/shift_jis.h"
#include "platform/ui_text.h"
#include "shell/command_ids.h"
#include "shell/menu_resource.h"
#include "testing/profile_fixture.h"

namespace shell {
namespace {

using platform::DialogDriver;
using testing_support::Sjis;

class AppTest : public ::testing::Test {
 protected:
  AppTest() : app(fixture.profiles, ui), pump_(&ui) {}

  // A program path inside the temporary folder.
  std::string PathOf(std::string_view relative) {
    return platform::ProgramPathOfHost(fixture.temp / relative);
  }
  std::vector<std::string> Lines(std::initializer_list<const char*> lines) {
    return {lines.begin(), lines.end()};
  }
  void SetText(const std::vector<std::string>& lines) {
    app.document().lines().ClearLines();
    for (const std::string& line : lines) app.document().lines().AddTail(line);
  }

  testing_support::ProfileFixture fixture;
  platform::RecordingUserInterface ui;
  CIndexerApp app;

 private:
  platform::ScopedMessagePump pump_;
};

TEST_F(AppTest, StartUpShowsTheWarningAndGoodLuckOnOkOnly) {
  struct Case {
    const char* name;
    platform::DialogScript user;
    bool opens_window;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"ok", [](DialogDriver& user) { user.Click(platform::kOkButton); }, true,
       {"message: Good Luck!", "dialog 102: ok"}},
      {"cancel", [](DialogDriver& user) { user.Click(platform::kCancelButton); }, false,
       {"dialog 102: cancel"}},
      {"escape", [](DialogDriver& user) { user.Close(); }, false, {"dialog 102: cancel"}},
  };
  for (const Case& c : cases) {
    platform::RecordingUserInterface case_ui;
    CIndexerApp case_app(fixture.profiles, case_ui);
    case_ui.AddDialogScript(c.user);
    EXPECT_EQ(case_app.InitInstance(), c.opens_window) << c.name;
    EXPECT_EQ(case_ui.events(), c.events) << c.name;
  }
  EXPECT_EQ(app.FrameCaption(), "Indexe - " + platform::ApplicationTitle());
  EXPECT_EQ(app.FrameCaption(), Sjis("Indexe - Windows アプリケーション INDEXER"));
}

TEST_F(AppTest, ProgramCommandsAndTheAboutBoxAreDisabledWhileTheViewIsBusy) {
  const std::vector<int> view_commands = {
      command::kBuildEnglishJapanese, command::kBuildJapaneseEnglish, command::kBuildGeneric,
      command::kMerge,  command::kWordList, command::kDump, command::kTestSearch,
      command::kAppAbout};
  const std::vector<int> file_commands = {command::kFileNew, command::kFileOpen,
                                          command::kFileSave, command::kFileSaveAs,
                                          command::kAppExit};
  const std::vector<int> never = {command::kEditUndo, command::kEditCut,  command::kEditCopy,
                                  command::kEditPaste, command::kNextPane,
                                  command::kPreviousPane, command::kRecentFile};
  for (int busy : {0, 1}) {
    app.context().busy_flag() = busy;
    for (int id : view_commands) EXPECT_EQ(app.IsCommandEnabled(id), busy == 0) << id;
    for (int id : file_commands) EXPECT_TRUE(app.IsCommandEnabled(id)) << id;
    for (int id : never) EXPECT_FALSE(app.IsCommandEnabled(id)) << id;
  }
  // A disabled command is not run: no dialog opens.
  app.context().busy_flag() = 1;
  for (int id : view_commands) EXPECT_FALSE(app.RunCommand(id)) << id;
  EXPECT_FALSE(app.RunCommand(command::kEditCopy));
  EXPECT_TRUE(ui.dialogs().empty());
  app.context().busy_flag() = 0;

  // Every command of the menu and of the accelerators is known to the router.
  for (const MenuEntry& entry : MainMenu()) {
    for (const MenuEntry& item : entry.items) {
      if (item.kind == MenuEntry::Kind::kCommand && item.command != command::kRecentFile) {
        EXPECT_EQ(app.IsCommandEnabled(item.command),
                  std::find(never.begin(), never.end(), item.command) == never.end())
            << item.command;
      }
    }
  }
}

TEST_F(AppTest, AboutBoxRunsModallyAndTheBuildDialogsEndCommandsOnCancel) {
  ui.AddDialogScript([](DialogDriver& user) { user.Click(platform::kOkButton); });
  EXPECT_TRUE(app.RunCommand(command::kAppAbout));
  // Cancelled dialogs: nothing is built, the view is free again.
  for (int id : {command::kBuildEnglishJapanese, command::kBuildJapaneseEnglish,
                 command::kBuildGeneric, command::kTestSearch}) {
    ui.AddDialogScript([](DialogDriver& user) { user.Click(platform::kCancelButton); });
    EXPECT_TRUE(app.RunCommand(id));
  }
  EXPECT_EQ(ui.events(), (std::vector<std::string>{"dialog 100: ok", "dialog 101: cancel",
                                                   "dialog 107: cancel", "dialog 107: cancel",
                                                   "dialog 103: cancel"}));
  EXPECT_EQ(app.context().busy(), 0);
  EXPECT_EQ(fixture.profiles.writes(), std::vector<std::string>{});
}

TEST_F(AppTest, OpenTakesTheNameAndKeepsTheLinesNewKeepsThemToo) {
  fixture.WriteFile("RESULT.TXT", "old contents");
  SetText({"first\n", "second\n"});
  int initial_updates = 0;
  app.SetInitialUpdate([&] { ++initial_updates; });

  ui.AddFilePromptAnswer(PathOf("RESULT.TXT"));
  EXPECT_TRUE(app.RunCommand(command::kFileOpen));
  ASSERT_EQ(ui.file_prompts().size(), 1u);
  EXPECT_EQ(ui.file_prompts()[0].kind, platform::FilePrompt::Kind::kOpen);
  EXPECT_EQ(ui.file_prompts()[0].title, "Open");
  EXPECT_EQ(ui.file_prompts()[0].filters,
            (std::vector<platform::FilePrompt::Filter>{{"All Files (*.*)", "*.*"}}));
  EXPECT_EQ(app.FrameCaption(), "RESULT.TXT - " + platform::ApplicationTitle());
  EXPECT_EQ(app.document().lines().GetCount(), 2u);
  EXPECT_EQ(fixture.ReadFile("RESULT.TXT"), "old contents");  // nothing read or written
  EXPECT_EQ(app.recent_files().entries(), std::vector<std::string>{PathOf("RESULT.TXT")});

  EXPECT_TRUE(app.RunCommand(command::kFileNew));
  EXPECT_EQ(app.FrameCaption(), "Indexe - " + platform::ApplicationTitle());
  EXPECT_EQ(app.document().GetPathName(), "");
  EXPECT_EQ(app.document().lines().GetCount(), 2u);
  EXPECT_EQ(initial_updates, 2);

  // A file that cannot be opened: the framework's message, title kept.
  ui.AddFilePromptAnswer(PathOf("MISSING.TXT"));
  EXPECT_TRUE(app.RunCommand(command::kFileOpen));
  EXPECT_EQ(ui.messages().back().text, "Failed to open document.");
  EXPECT_EQ(app.document().GetTitle(), "Indexe");
  // A cancelled prompt changes nothing.
  EXPECT_TRUE(app.RunCommand(command::kFileOpen));
  EXPECT_EQ(app.document().GetTitle(), "Indexe");
}

TEST_F(AppTest, SaveWithoutAPathAsksAsSaveAsThenWritesTheOpenedFile) {
  SetText({"apple pie\n", "no line feed"});
  ui.AddFilePromptAnswer(PathOf("out.txt"));
  EXPECT_TRUE(app.RunCommand(command::kFileSave));
  ASSERT_EQ(ui.file_prompts().size(), 1u);
  EXPECT_EQ(ui.file_prompts()[0].kind, platform::FilePrompt::Kind::kSave);
  EXPECT_EQ(ui.file_prompts()[0].title, "Save As");
  EXPECT_EQ(ui.file_prompts()[0].initial_name, "Indexe");
  EXPECT_EQ(fixture.ReadFile("out.txt"), "apple pie\r\nno line feed\r\n");
  EXPECT_EQ(app.document().GetTitle(), "out.txt");

  // Opening a file and saving replaces its contents with the lines; an empty text empties it.
  fixture.WriteFile("other.txt", "keep?");
  ui.AddFilePromptAnswer(PathOf("other.txt"));
  app.RunCommand(command::kFileOpen);
  app.document().lines().ClearLines();
  EXPECT_TRUE(app.RunCommand(command::kFileSave));
  EXPECT_EQ(ui.file_prompts().size(), 2u);  // no prompt: the document has a path
  EXPECT_EQ(fixture.ReadFile("other.txt"), "");

  // Save As into a folder that does not exist: the message, and the title stays.
  ui.AddFilePromptAnswer(PathOf("no/such/dir/x.txt"));
  EXPECT_TRUE(app.RunCommand(command::kFileSaveAs));
  EXPECT_EQ(ui.messages().back().text, "Failed to save document.");
  EXPECT_EQ(app.document().GetTitle(), "other.txt");
  EXPECT_EQ(ui.file_prompts().back().initial_name, "other.txt");
}

TEST_F(AppTest, RecentFilesHoldFourMostRecentFirstAndAreWrittenWhenTheWindowCloses) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}) {
    fixture.WriteFile(name, "");
    ui.AddFilePromptAnswer(PathOf(name));
    app.RunCommand(command::kFileOpen);
  }
  ui.AddFilePromptAnswer(PathOf("c.txt"));  // the same file: moves to the front
  app.RunCommand(command::kFileOpen);
  EXPECT_EQ(app.recent_files().entries(),
            (std::vector<std::string>{PathOf("c.txt"), PathOf("E.TXT"), PathOf("D.TXT"),
                                      PathOf("B.TXT")}));
  EXPECT_EQ(app.recent_files().MenuText(0), "&1 " + PathOf("c.txt"));
  EXPECT_TRUE(app.IsCommandEnabled(command::kRecentFile + 3));

  // Choosing an entry opens it; one that has gone leaves the list with the message.
  EXPECT_TRUE(app.RunCommand(command::kRecentFile + 2));
  EXPECT_EQ(app.document().GetTitle(), "D.TXT");
  std::filesystem::remove(fixture.temp / "B.TXT");
  EXPECT_TRUE(app.RunCommand(command::kRecentFile + 3));
  EXPECT_EQ(ui.messages().back().text, "Failed to open document.");
  EXPECT_EQ(app.recent_files().entries().size(), 3u);

  EXPECT_TRUE(app.QueryCloseFrame());
  RecentFileList read_back;
  read_back.Load(fixture.app());
  EXPECT_EQ(read_back.entries(), app.recent_files().entries());
  EXPECT_EQ(fixture.app().GetString("Recent File List", "File1", ""), PathOf("D.TXT"));
  EXPECT_EQ(fixture.app().GetString("Recent File List", "File4", "-"), "");
}

TEST_F(AppTest, TheWindowClosesOnlyWhileNothingRuns) {
  int closes = 0;
  app.SetCloseFrame([&] { ++closes; });
  EXPECT_TRUE(app.RunCommand(command::kAppExit));
  EXPECT_EQ(closes, 1);

  app.context().busy_flag() = 1;  // a command runs, between two document operations
  EXPECT_FALSE(app.QueryCloseFrame());
  app.context().busy_flag() = 0;
  EXPECT_TRUE(app.QueryCloseFrame());

  // While a document operation runs (a scan here), closing is refused too.
  fixture.WriteFile("a.txt", "one two\r\n");
  struct Probe : platform::MessagePump {
    void Step() override { refused |= !app->QueryCloseFrame(); }
    CIndexerApp* app;
    bool refused = false;
  } probe;
  probe.app = &app;
  platform::ScopedMessagePump pump(&probe);
  app.document().ScanGenericFile(PathOf("a.txt"), 0);
  EXPECT_TRUE(probe.refused);
}

// Every program command of the menu, from its dialog to the files and messages it leaves, over
// the shipped samples.
TEST_F(AppTest, EveryMenuCommandRunsFromItsDialogToItsFiles) {
  const std::string samples = platform::ProgramPathOfHost(INDEXER_SAMPLES_DIR);
  const std::string ej_index = PathOf("ej") + "\\";
  const std::string je_index = PathOf("je") + "\\";
  const std::string generic_index = PathOf("generic") + "\\";
  for (const char* folder : {"ej", "je", "generic"}) {
    std::filesystem::create_directory(fixture.temp.path() / folder);
  }
  auto file_selection = [](std::string names, std::string directory, std::string index) {
    return [=](DialogDriver& user) {
      user.Type(101, names);
      user.Type(138, directory);
      user.Type(139, index);
      user.Click(platform::kOkButton);
    };
  };
  struct Step {
    const char* name;
    int command;
    platform::DialogScript user;  // empty: the command has no dialog
    std::string message;          // the last message shown
    std::string file;             // a file the command leaves (host path)
  };
  const std::vector<Step> steps = {
      {"english-japanese build", command::kBuildEnglishJapanese,
       [&](DialogDriver& user) {
         user.Type(102, samples + "\\ej\\");
         user.Type(125, "BILING.TXT");
         user.Type(105, ej_index);
         user.Click(platform::kOkButton);
       },
       "Finished!", fixture.temp / "ej/$$TMP$$.A"},
      {"test search", command::kTestSearch,
       [](DialogDriver& user) {
         user.Type(104, "apple");
         user.SetCheck(136, 1);
         user.Click(platform::kOkButton);
       },
       "", ""},
      {"word list", command::kWordList, {}, Sjis("終了しました"), fixture.temp / "ej/wordlist.qvx"},
      {"dump", command::kDump, {}, "", fixture.temp / "ej/DUMP.A"},
      {"merge with nothing to merge", command::kMerge, {}, Sjis("マージに失敗しました(;_;)"), ""},
      {"japanese-english build", command::kBuildJapaneseEnglish,
       file_selection("WAEI*.TXT", samples + "\\je\\", je_index), "Finished!",
       fixture.temp / "je/$$TMP$$.#"},
      {"generic build", command::kBuildGeneric,
       file_selection("*.TXT", samples + "\\generic\\", generic_index), "Finished!",
       fixture.temp / "generic/wordlist.qvx"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.user) ui.AddDialogScript(step.user);
    const std::size_t messages_before = ui.messages().size();
    EXPECT_TRUE(app.RunCommand(step.command));
    EXPECT_EQ(ui.pending_dialog_scripts(), 0u);
    if (!step.message.empty()) {
      ASSERT_GT(ui.messages().size(), messages_before);
      EXPECT_EQ(ui.messages().back().text, step.message);
    } else {
      EXPECT_EQ(ui.messages().size(), messages_before);
    }
    if (!step.file.empty()) {
      EXPECT_TRUE(std::filesystem::is_regular_file(step.file));
    }
    EXPECT_EQ(app.context().busy(), 0);
    EXPECT_TRUE(app.document().CanClose());
  }
  // The test search filled the view with the tagged lines of "apple": two general entries and
  // one bilingual line.
  ASSERT_EQ(app.document().lines().GetCount(), 3u);
  const std::string tag = platform::UpperCased(samples) + "\\EJ\\FENG5A.TXT(      9)";
  EXPECT_EQ(app.document().lines()[0].rfind(tag, 0), 0u);
  // Each build asked for its own dialog.
  EXPECT_EQ(ui.dialogs(), (std::vector<int>{101, 103, 107, 107}));
}

// While another process writes in the index directory, the window's writing commands end with
// the refusal in a message box, as on a file error, and the commands stay usable.
TEST_F(AppTest, AWritingCommandRefusedForADirectoryInUseShowsWhy) {
  const std::string index = PathOf("idx") + "\\";
  std::filesystem::create_directory(fixture.temp.path() / "idx");
  fixture.app().WriteString("FENGDIC", "IndexDir", index);
  fixture.app().WriteString("Current", "IndexDir", index);
  const std::string lock =
      fixture.temp / ("idx/" + std::string(platform::DirectoryLock::kLockFileName));
  const int other = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  for (const int command : {command::kMerge, command::kWordList, command::kDump}) {
    EXPECT_TRUE(app.RunCommand(command));
    EXPECT_EQ(ui.messages().back().text, platform::DirectoryInUseError(index).what());
    EXPECT_EQ(app.context().busy(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(fixture.temp.path() / "idx/wordlist.qvx"));
  ::close(other);
  EXPECT_TRUE(app.RunCommand(command::kWordList));
  EXPECT_EQ(ui.messages().back().text, Sjis("終了しました"));
}

TEST_F(AppTest, ABuildRefusedForADirectoryInUseSavesNothingFromItsDialog) {
  const std::string index = PathOf("idx") + "\\";
  std::filesystem::create_directory(fixture.temp.path() / "idx");
  const std::string lock =
      fixture.temp / ("idx/" + std::string(platform::DirectoryLock::kLockFileName));
  const int other = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::vector<std::pair<int, platform::DialogScript>> builds = {
      {command::kBuildEnglishJapanese,
       [&](DialogDriver& user) {
         user.Type(105, index);
         user.Click(platform::kOkButton);
       }},
      {command::kBuildGeneric,
       [&](DialogDriver& user) {
         user.Type(101, "*.TXT");
         user.Type(138, index);
         user.Type(139, index);
         user.Click(platform::kOkButton);
       }},
  };
  for (const auto& [command_id, user] : builds) {
    ui.AddDialogScript(user);
    fixture.profiles.Clear();
    EXPECT_TRUE(app.RunCommand(command_id));
    EXPECT_EQ(ui.messages().back().text, platform::DirectoryInUseError(index).what());
    EXPECT_EQ(fixture.profiles.writes(), std::vector<std::string>{}) << command_id;
    EXPECT_EQ(app.context().busy(), 0);
  }
  EXPECT_EQ(ui.events().back(), "dialog 107: cancel");
  ::close(other);
}

// Another process that builds through the same profile: the window's build is refused at its
// dialog's OK, and its test search waits for that build, then is refused in a message box,
// with the text as it was.
TEST_F(AppTest, CommandsThroughAProfileAnotherProcessBuildsWithAreRefused) {
  const std::string index = PathOf("idx") + "\\";
  std::filesystem::create_directory(fixture.temp.path() / "idx");
  fixture.app().WriteString("Current", "IndexDir", index);
  const std::string profile_path = (fixture.temp / "INDEXER.INI");
  const int other = ::open((fixture.temp / ".INDEXER.INI.writer-lock").c_str(),
                           O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

  ui.AddDialogScript([&](DialogDriver& user) {
    user.Type(101, "*.TXT");
    user.Type(138, index);
    user.Type(139, index);
    user.Click(platform::kOkButton);
  });
  fixture.profiles.Clear();
  EXPECT_TRUE(app.RunCommand(command::kBuildGeneric));
  EXPECT_EQ(ui.messages().back().text,
            "another build, merge, word list or dump is using the profile " + profile_path +
                "; try again when it has finished");
  EXPECT_EQ(fixture.profiles.writes(), std::vector<std::string>{});

  SetText({"earlier line\n"});
  ui.AddDialogScript([](DialogDriver& user) {
    user.Type(104, "apple");
    user.Click(platform::kOkButton);
  });
  EXPECT_TRUE(app.RunCommand(command::kTestSearch));
  EXPECT_EQ(ui.messages().back().text,
            "a build, merge, word list or dump is using the profile " + profile_path +
                " (waited 5 seconds); try again when it has finished");
  EXPECT_EQ(app.document().lines().GetCount(), 1u);
  EXPECT_EQ(app.context().busy(), 0);
  ::close(other);
}

TEST(ViewLayoutTest, LaysOutOnlyTheVisibleLinesOfTheWholeText) {
  const TextMetrics metrics{16, 8};
  EXPECT_FALSE(LayOutText(0, -1, metrics, 0, 400).has_value());

  const std::optional<TextLayout> top = LayOutText(3, 40, metrics, 0, 400);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->total_width, 40 * 8 + 20);
  EXPECT_EQ(top->total_height, 48);
  EXPECT_EQ(top->page_x, 34);
  EXPECT_EQ(top->line_x, 3);
  EXPECT_EQ(top->first_line, 0u);
  EXPECT_EQ(top->first_y, 1);
  EXPECT_EQ(top->lines_to_draw, 400 / 16 + 2);

  // 100,000 lines: far beyond 30767 pixels, and the last line can be scrolled to.
  const int client_bottom = 400;
  const std::optional<TextLayout> whole = LayOutText(100000, 12, metrics, 0, client_bottom);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->total_height, 1600000);
  const int last_scroll = whole->total_height - client_bottom;
  const std::optional<TextLayout> bottom = LayOutText(100000, 12, metrics, last_scroll, client_bottom);
  ASSERT_TRUE(bottom);
  EXPECT_EQ(bottom->first_line, 99975u);
  EXPECT_EQ(bottom->first_y, 16 * 99975 + 1);
  EXPECT_GE(bottom->first_line + static_cast<std::size_t>(bottom->lines_to_draw), 100000u);

  // Sizes beyond an int are held at its limit instead of wrapping.
  const std::optional<TextLayout> huge = LayOutText(500000000, 2000000000, metrics, 0, 400);
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->total_height, INT_MAX);
  EXPECT_EQ(huge->total_width, INT_MAX);
}

TEST(ViewLayoutTest, ALineIsDrawnWithoutItsFinalLineFeed) {
  EXPECT_EQ(DrawnText("apple\n"), "apple");
  EXPECT_EQ(DrawnText("apple"), "apple");
  EXPECT_EQ(DrawnText("two\n\n"), "two\n");
  EXPECT_EQ(DrawnText(""), "");
}

}  // namespace
}  // namespace shell

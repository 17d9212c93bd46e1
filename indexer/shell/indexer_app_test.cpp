// The desktop program without its windows: start-up, command routing and enable rules, the file
// commands, closing, and the view's layout of the text.

#include "shell/indexer_app.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/host_path.h"
#include "platform/interruption.h"
#include "platform/message_pump.h"
#include "platform/shift_jis.h"
#include "shell/command_ids.h"
#include "shell/control_ids.h"
#include "shell/index_search_command.h"
#include "shell/menu_resource.h"
#include "testing/profile_fixture.h"
#include "ui/dialog_script.h"
#include "ui/recording_user_interface.h"
#include "ui/ui_text.h"

namespace shell {
namespace {

using testing_support::Sjis;
using ui::DialogDriver;
namespace feng = control::dictionary_selection;
namespace files = control::file_selection;
namespace test = control::test_search;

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
  ui::RecordingUserInterface ui;
  CIndexerApp app;

 private:
  platform::ScopedMessagePump pump_;
};

TEST_F(AppTest, StartUpShowsTheWarningAndGoodLuckOnOkOnly) {
  struct Case {
    const char* name;
    ui::DialogScript user;
    bool opens_window;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"ok",
       [](DialogDriver& user) { user.Click(ui::kOkButton); },
       true,
       {"message: Good Luck!", "dialog 102: ok"}},
      {"cancel",
       [](DialogDriver& user) { user.Click(ui::kCancelButton); },
       false,
       {"dialog 102: cancel"}},
      {"escape", [](DialogDriver& user) { user.Close(); }, false, {"dialog 102: cancel"}},
  };
  for (const Case& c : cases) {
    ui::RecordingUserInterface case_ui;
    CIndexerApp case_app(fixture.profiles, case_ui);
    case_ui.AddDialogScript(c.user);
    EXPECT_EQ(case_app.InitInstance(), c.opens_window) << c.name;
    EXPECT_EQ(case_ui.events(), c.events) << c.name;
  }
  EXPECT_EQ(app.FrameCaption(), "Indexe - " + ui::ApplicationTitle());
  EXPECT_EQ(app.FrameCaption(), Sjis("Indexe - Windows アプリケーション INDEXER"));
}

TEST_F(AppTest, ProgramCommandsAndTheAboutBoxAreDisabledWhileTheViewIsBusy) {
  const std::vector<int> view_commands = {command::kBuildEnglishJapanese,
                                          command::kBuildJapaneseEnglish,
                                          command::kBuildGeneric,
                                          command::kMerge,
                                          command::kWordList,
                                          command::kDump,
                                          command::kTestSearch,
                                          command::kAppAbout};
  const std::vector<int> file_commands = {command::kFileNew, command::kFileSave,
                                          command::kFileSaveAs, command::kAppExit};
  // Copy only while lines are selected, which none are.
  const std::vector<int> never = {command::kEditUndo,  command::kEditCut,  command::kEditCopy,
                                  command::kEditPaste, command::kNextPane, command::kPreviousPane,
                                  command::kRecentFile};
  for (int busy : {0, 1}) {
    app.context().busy_flag() = busy;
    for (int id : view_commands) EXPECT_EQ(app.IsCommandEnabled(id), busy == 0) << id;
    for (int id : file_commands) EXPECT_TRUE(app.IsCommandEnabled(id)) << id;
    // Opening replaces the lines, which a running search fills.
    EXPECT_EQ(app.IsCommandEnabled(command::kFileOpen), busy == 0);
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
      if (item.kind == MenuEntry::Kind::kCommand && item.command != command::kRecentFile &&
          item.command != command::kFileOpen) {
        EXPECT_EQ(app.IsCommandEnabled(item.command),
                  std::find(never.begin(), never.end(), item.command) == never.end())
            << item.command;
      }
    }
  }
}

TEST_F(AppTest, AboutBoxRunsModallyAndTheBuildDialogsEndCommandsOnCancel) {
  ui.AddDialogScript([](DialogDriver& user) { user.Click(ui::kOkButton); });
  EXPECT_TRUE(app.RunCommand(command::kAppAbout));
  // Cancelled dialogs: nothing is built, the view is free again.
  for (int id : {command::kBuildEnglishJapanese, command::kBuildJapaneseEnglish,
                 command::kBuildGeneric, command::kTestSearch}) {
    ui.AddDialogScript([](DialogDriver& user) { user.Click(ui::kCancelButton); });
    EXPECT_TRUE(app.RunCommand(id));
  }
  EXPECT_EQ(ui.events(),
            (std::vector<std::string>{"dialog 100: ok", "dialog 101: cancel", "dialog 107: cancel",
                                      "dialog 107: cancel", "dialog 103: cancel"}));
  EXPECT_EQ(app.context().busy(), 0);
  EXPECT_EQ(fixture.profiles.writes(), std::vector<std::string>{});
}

// Open shows the file's lines, so that what is shown is what Save writes; Save of a document
// that nothing has changed writes nothing: opening a dictionary and pressing Ctrl+S leaves its
// bytes as they are.
TEST_F(AppTest, OpenShowsTheFilesLinesAndSavingAnUnchangedDocumentWritesNothing) {
  const std::string dictionary = Sjis("■apple : りんご\r\n■pie : パイ\r\n\x1a");
  fixture.WriteFile("FENG5A.TXT", dictionary);
  fixture.WriteFile("LF.TXT", "one\ntwo\r\nlast without line feed");
  SetText({"first\n", "second\n"});
  int initial_updates = 0;
  int redraws = 0;
  app.SetInitialUpdate([&] { ++initial_updates; });
  app.document().SetViewUpdater([&] { ++redraws; });

  ui.AddFilePromptAnswer(PathOf("FENG5A.TXT"));
  EXPECT_TRUE(app.RunCommand(command::kFileOpen));
  ASSERT_EQ(ui.file_prompts().size(), 1u);
  EXPECT_EQ(ui.file_prompts()[0].kind, ui::FilePrompt::Kind::kOpen);
  EXPECT_EQ(ui.file_prompts()[0].title, Sjis("開く"));
  EXPECT_EQ(ui.file_prompts()[0].filters,
            (std::vector<ui::FilePrompt::Filter>{{Sjis("すべてのファイル (*.*)"), "*.*"}}));
  EXPECT_EQ(app.FrameCaption(), "FENG5A.TXT - " + ui::ApplicationTitle());
  EXPECT_EQ(app.recent_files().entries(), std::vector<std::string>{PathOf("FENG5A.TXT")});
  EXPECT_EQ(std::vector<std::string>(app.document().lines().begin(), app.document().lines().end()),
            (std::vector<std::string>{Sjis("■apple : りんご\n"), Sjis("■pie : パイ\n"), "\x1a"}));
  EXPECT_EQ(initial_updates, 1);
  EXPECT_GE(redraws, 1);
  EXPECT_FALSE(app.document().IsModified());

  // Ctrl+S: nothing to write, and the file keeps its bytes.
  EXPECT_TRUE(app.RunCommand(command::kFileSave));
  EXPECT_EQ(fixture.ReadFile("FENG5A.TXT"), dictionary);
  EXPECT_EQ(ui.file_prompts().size(), 1u);

  // A file with LF line ends and a last line without one shows the same lines.
  ui.AddFilePromptAnswer(PathOf("LF.TXT"));
  EXPECT_TRUE(app.RunCommand(command::kFileOpen));
  EXPECT_EQ(std::vector<std::string>(app.document().lines().begin(), app.document().lines().end()),
            (std::vector<std::string>{"one\n", "two\n", "last without line feed"}));
  EXPECT_TRUE(app.RunCommand(command::kFileSave));
  EXPECT_EQ(fixture.ReadFile("LF.TXT"), "one\ntwo\r\nlast without line feed");

  // New keeps the lines and drops the name.
  EXPECT_TRUE(app.RunCommand(command::kFileNew));
  EXPECT_EQ(app.FrameCaption(), "Indexe - " + ui::ApplicationTitle());
  EXPECT_EQ(app.document().GetPathName(), "");
  EXPECT_EQ(app.document().lines().GetCount(), 3u);
  EXPECT_EQ(initial_updates, 3);

  // A file that cannot be opened: the reason, in Japanese, naming the file as the host does;
  // the text and the title stay.
  ui.AddFilePromptAnswer(PathOf("MISSING.TXT"));
  EXPECT_TRUE(app.RunCommand(command::kFileOpen));
  EXPECT_EQ(ui.messages().back().text,
            platform::Utf8ToCp932((fixture.temp / "MISSING.TXT")) +
                Sjis(" を開けません: ファイルまたはフォルダがありません"));
  EXPECT_EQ(ui.messages().back().icon, ui::MessageIcon::kWarning);
  EXPECT_EQ(app.document().GetTitle(), "Indexe");
  EXPECT_EQ(app.document().lines().GetCount(), 3u);
  // A cancelled prompt changes nothing.
  EXPECT_TRUE(app.RunCommand(command::kFileOpen));
  EXPECT_EQ(app.document().GetTitle(), "Indexe");
}

TEST_F(AppTest, SaveWritesWhatChangedAndSaveAsAsksForAName) {
  SetText({"apple pie\n", "no line feed"});
  ui.AddFilePromptAnswer(PathOf("out.txt"));
  EXPECT_TRUE(app.RunCommand(command::kFileSave));
  ASSERT_EQ(ui.file_prompts().size(), 1u);
  EXPECT_EQ(ui.file_prompts()[0].kind, ui::FilePrompt::Kind::kSave);
  EXPECT_EQ(ui.file_prompts()[0].title, Sjis("名前を付けて保存"));
  EXPECT_EQ(ui.file_prompts()[0].initial_name, "Indexe");
  EXPECT_EQ(fixture.ReadFile("out.txt"), "apple pie\r\nno line feed\r\n");
  EXPECT_EQ(app.document().GetTitle(), "out.txt");
  EXPECT_FALSE(app.document().IsModified());

  // An opened file whose lines have changed since is replaced by them; an empty text empties
  // it.
  fixture.WriteFile("other.txt", "keep?");
  ui.AddFilePromptAnswer(PathOf("other.txt"));
  app.RunCommand(command::kFileOpen);
  app.document().lines().ClearLines();
  EXPECT_TRUE(app.document().IsModified());
  EXPECT_TRUE(app.RunCommand(command::kFileSave));
  EXPECT_EQ(ui.file_prompts().size(), 2u);  // no prompt: the document has a path
  EXPECT_EQ(fixture.ReadFile("other.txt"), "");

  // Save As writes even an unchanged text: the person asked for a new file.
  ui.AddFilePromptAnswer(PathOf("copy.txt"));
  EXPECT_TRUE(app.RunCommand(command::kFileSaveAs));
  EXPECT_EQ(fixture.ReadFile("copy.txt"), "");

  // Save As into a folder that does not exist: the reason, and the title stays.
  ui.AddFilePromptAnswer(PathOf("no/such/dir/x.txt"));
  EXPECT_TRUE(app.RunCommand(command::kFileSaveAs));
  EXPECT_EQ(ui.messages().back().text, platform::Utf8ToCp932((fixture.temp / "no/such/dir/x.txt")) +
                                           Sjis(" を作成できません: フォルダがありません"));
  EXPECT_EQ(app.document().GetTitle(), "copy.txt");
  EXPECT_EQ(ui.file_prompts().back().initial_name, "copy.txt");
}

// A search's lines are no longer the opened file's text: the document becomes a new one, so
// that Ctrl+S after Open and a search asks for a name instead of replacing the dictionary with
// the search's lines.
TEST_F(AppTest, ASearchAfterOpenMakesANewDocumentThatSaveDoesNotWriteOverTheFile) {
  const std::string dictionary = Sjis("■apple : りんご\r\n");
  fixture.WriteFile("FENG5A.TXT", dictionary);
  ui.AddFilePromptAnswer(PathOf("FENG5A.TXT"));
  ASSERT_TRUE(app.RunCommand(command::kFileOpen));
  ASSERT_EQ(app.document().GetTitle(), "FENG5A.TXT");

  SearchRequest request;
  request.keywords = {"apple"};
  EXPECT_TRUE(RunIndexSearch(app.context(), request).ran);
  EXPECT_EQ(app.document().GetPathName(), "");
  EXPECT_EQ(app.FrameCaption(), "Indexe - " + ui::ApplicationTitle());

  EXPECT_TRUE(app.RunCommand(command::kFileSave));  // no answer: the prompt is cancelled
  ASSERT_EQ(ui.file_prompts().size(), 2u);
  EXPECT_EQ(ui.file_prompts()[1].kind, ui::FilePrompt::Kind::kSave);
  EXPECT_EQ(fixture.ReadFile("FENG5A.TXT"), dictionary);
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
  EXPECT_EQ(ui.messages().back().text,
            platform::Utf8ToCp932((fixture.temp / "B.TXT")) +
                Sjis(" を開けません: ファイルまたはフォルダがありません"));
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

// The dialog of the English-Japanese build, filled in: the dictionary directory, the general
// names, the index directory; every other box emptied.
ui::DialogScript EnglishJapaneseBuild(std::string directory, std::string names, std::string index) {
  return [=](DialogDriver& user) {
    user.Type(feng::kDirectoryEdit, directory);
    user.Type(feng::kFileNamesEdit, names);
    for (int box :
         {feng::kHoiEdit, feng::kBilingEdit, feng::kTechEdit, feng::kProperEdit, feng::kRyakuEdit})
      user.Type(box, "");
    user.Type(feng::kIndexDirEdit, index);
    user.Click(ui::kOkButton);
  };
}

ui::DialogScript TestSearchFor(std::string keyword) {
  return [=](DialogDriver& user) {
    user.Type(test::kKeywordEdit, keyword);
    user.Click(ui::kOkButton);
  };
}

// A build that made no index says why after "Finished!", naming what it could not use, and
// leaves "Current"/"IndexDir" and the source-file table as they were: the next search still
// reads the previous index and shows its lines.
TEST_F(AppTest, AFailedBuildSaysWhyAndSearchesKeepUsingThePreviousIndex) {
  const std::string samples = platform::ProgramPathOfHost(INDEXER_SAMPLES_DIR) + "\\ej\\";
  const std::string ej = fixture.Folder("ej");
  fixture.WriteFile("empty/FENG5E.TXT", "");
  ui.AddDialogScript(EnglishJapaneseBuild(samples, "FENG5*.*", ej));
  app.RunCommand(command::kBuildEnglishJapanese);
  ASSERT_EQ(ui.messages().back().text, "Finished!");
  ui.AddDialogScript(TestSearchFor("apple"));
  app.RunCommand(command::kTestSearch);
  const std::vector<std::string> apple(app.document().lines().begin(),
                                       app.document().lines().end());
  ASSERT_EQ(apple.size(), 2u);

  const std::string later =
      "\n" + Sjis("インデックスは作成されていません。検索には以前のインデックスが使われます。");
  const struct {
    const char* name;
    ui::DialogScript user;
    std::string message;
  } failures[] = {
      {"a dictionary directory that does not exist",
       EnglishJapaneseBuild(PathOf("missing") + "\\", "FENG5*.*", fixture.Folder("other")),
       Sjis("辞書のディレクトリ ") + platform::Utf8ToCp932(fixture.temp / "missing/") +
           Sjis(" がありません。") + later},
      {"a pattern that matches nothing",
       EnglishJapaneseBuild(samples, "NOTHING*.*", fixture.Folder("other")),
       platform::Utf8ToCp932(std::string(INDEXER_SAMPLES_DIR) + "/ej/") +
           Sjis(" には 「NOTHING*.*」 に一致するファイルがありません。") + later},
      {"only an empty file, in the index's own directory",
       EnglishJapaneseBuild(PathOf("empty") + "\\", "*.TXT", ej),
       Sjis("どのファイルからも単語が見つからなかったため、") +
           platform::Utf8ToCp932(fixture.temp / "ej/") +
           Sjis(" にインデックスを作成できませんでした。") + later},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    ui.AddDialogScript(failure.user);
    const std::size_t before = ui.messages().size();
    EXPECT_TRUE(app.RunCommand(command::kBuildEnglishJapanese));
    ASSERT_EQ(ui.messages().size(), before + 2);
    EXPECT_EQ(ui.messages()[before].text, "Finished!");
    EXPECT_EQ(ui.messages()[before + 1].text, failure.message);
    EXPECT_EQ(ui.messages()[before + 1].icon, ui::MessageIcon::kWarning);
    EXPECT_EQ(fixture.app().GetString("Current", "IndexDir", ""), ej);

    ui.AddDialogScript(TestSearchFor("apple"));
    app.RunCommand(command::kTestSearch);
    EXPECT_EQ(
        std::vector<std::string>(app.document().lines().begin(), app.document().lines().end()),
        apple);
  }
}

// Every search that gets past its dialog redraws the view, whatever it finds: after a search
// with results, one whose letter file does not exist leaves the view empty, not showing the
// earlier lines.
TEST_F(AppTest, EverySearchRedrawsTheViewEvenOneThatFindsNothing) {
  fixture.app().WriteString("Current", "IndexDir", fixture.Folder("no-index"));
  SetText({"apple pie\n", "apple tart\n"});
  int redraws = 0;
  app.document().SetViewUpdater([&] { ++redraws; });
  ui.AddDialogScript(TestSearchFor("hello"));
  EXPECT_TRUE(app.RunCommand(command::kTestSearch));
  EXPECT_EQ(app.document().lines().GetCount(), 0u);
  EXPECT_GE(redraws, 1);
}

// A message pump that does something once, at the first step at which `when` holds: what a
// person does while a command runs.
class ActionAtStep final : public platform::MessagePump {
 public:
  ActionAtStep(std::function<bool()> when, std::function<void()> action)
      : when_(std::move(when)), action_(std::move(action)) {}
  void Step() override {
    if (done_ || !when_()) return;
    done_ = true;
    action_();
  }
  bool done() const { return done_; }

 private:
  std::function<bool()> when_;
  std::function<void()> action_;
  bool done_ = false;
};

// "中止" in the progress window stops a build as Ctrl-C stops indexer-cli's: at its next safe
// point, its temporaries gone, the partial index files and the registrations written so far
// left as a killed build leaves them, and a message that says what to do next. The next
// command runs to its end.
TEST_F(AppTest, StopInTheProgressWindowStopsTheBuildAndSaysWhatToDoNext) {
  const std::string samples = platform::ProgramPathOfHost(INDEXER_SAMPLES_DIR) + "\\ej\\";
  const std::string ej = fixture.Folder("ej");
  ActionAtStep press_stop([this] { return ui.progress_window_exists(); },
                          [] { platform::RequestInterruption(); });
  {
    platform::ScopedMessagePump pump(&press_stop);
    ui.AddDialogScript(EnglishJapaneseBuild(samples, "FENG5*.*", ej));
    EXPECT_TRUE(app.RunCommand(command::kBuildEnglishJapanese));
  }
  ASSERT_TRUE(press_stop.done());
  EXPECT_EQ(ui.messages().back().text,
            Sjis("インデックスの作成を中止しました。インデックスは完成していません。\n") +
                platform::Utf8ToCp932(fixture.temp / "ej/") +
                Sjis(" にもう一度インデックスを作成してください。または「INDEX統合」で、それまでに"
                     "読み込んだファイルの部分インデックスファイルだけを統合することもできます。"));
  EXPECT_FALSE(ui.progress_window_exists());
  EXPECT_EQ(app.context().busy(), 0);
  EXPECT_TRUE(app.document().CanClose());
  EXPECT_FALSE(fixture.Exists("ej/$$TMP$$.A"));
  for (const auto& entry : std::filesystem::directory_iterator(fixture.temp.path() / "ej")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == ".indexer-lock" || name == ".indexer-read-lock" ||
                name.starts_with("IDX_TEST.") || name == "qvxindex.ini" ||
                name == ".qvxindex.ini.lock")
        << name;
  }
  EXPECT_FALSE(platform::InterruptionRequested());

  ui.AddDialogScript(EnglishJapaneseBuild(samples, "FENG5*.*", ej));
  EXPECT_TRUE(app.RunCommand(command::kBuildEnglishJapanese));
  EXPECT_EQ(ui.messages().back().text, "Finished!");
  EXPECT_TRUE(fixture.Exists("ej/$$TMP$$.A"));
}

// Closing the main window while a build runs asks whether to stop it: No lets it finish and the
// window stays; Yes stops it, and the window closes once the build has ended.
TEST_F(AppTest, ClosingDuringABuildAsksWhetherToStopIt) {
  const std::string samples = platform::ProgramPathOfHost(INDEXER_SAMPLES_DIR) + "\\ej\\";
  const std::string ej = fixture.Folder("ej");
  int closes = 0;
  app.SetCloseFrame([&] { ++closes; });
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "yes" : "no");
    ui.AddQuestionAnswer(stop);
    bool closed_at_once = true;
    ActionAtStep close_window([this] { return ui.progress_window_exists(); },
                              [&] { closed_at_once = app.QueryCloseFrame(); });
    platform::ScopedMessagePump pump(&close_window);
    ui.AddDialogScript(EnglishJapaneseBuild(samples, "FENG5*.*", ej));
    EXPECT_TRUE(app.RunCommand(command::kBuildEnglishJapanese));
    EXPECT_FALSE(closed_at_once);
    EXPECT_NE(std::find(ui.events().begin(), ui.events().end(),
                        "question: " + Sjis("処理中です。中止して終了しますか?")),
              ui.events().end());
    EXPECT_EQ(ui.messages().back().text == "Finished!", !stop);
    EXPECT_EQ(closes, stop ? 1 : 0);
  }
  EXPECT_TRUE(app.QueryCloseFrame());
}

// Lines of the view can be selected and copied: Copy is enabled while lines are selected and
// hands them, as drawn, to the clipboard; a new text drops the selection.
TEST_F(AppTest, CopyPutsTheSelectedLinesOnTheClipboard) {
  SetText({"alpha\n", "beta\n", "gamma"});
  std::string clipboard;
  app.SetCopyToClipboard([&](const std::string& text) { clipboard = text; });
  EXPECT_FALSE(app.IsCommandEnabled(command::kEditCopy));

  app.view().SelectLine(2, false);
  app.view().SelectLine(1, true);  // a drag up to "beta"
  EXPECT_TRUE(app.IsCommandEnabled(command::kEditCopy));
  EXPECT_TRUE(app.RunCommand(command::kEditCopy));
  EXPECT_EQ(clipboard, "beta\ngamma\n");
  EXPECT_FALSE(app.view().IsLineSelected(0));

  app.view().SelectAllLines();
  app.RunCommand(command::kEditCopy);
  EXPECT_EQ(clipboard, "alpha\nbeta\ngamma\n");

  SetText({"new\n"});
  EXPECT_FALSE(app.view().HasSelection());
  EXPECT_FALSE(app.IsCommandEnabled(command::kEditCopy));
  for (int never : {command::kEditCut, command::kEditPaste, command::kEditUndo}) {
    EXPECT_FALSE(app.IsCommandEnabled(never)) << never;
  }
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
      user.Type(files::kFileNameEdit, names);
      user.Type(files::kDirNameEdit, directory);
      user.Type(files::kIndexDirEdit, index);
      user.Click(ui::kOkButton);
    };
  };
  struct Step {
    const char* name;
    int command;
    ui::DialogScript user;  // empty: the command has no dialog
    std::string message;    // the last message shown
    std::string file;       // a file the command leaves (host path)
  };
  const std::vector<Step> steps = {
      {"english-japanese build", command::kBuildEnglishJapanese,
       [&](DialogDriver& user) {
         user.Type(feng::kDirectoryEdit, samples + "\\ej\\");
         user.Type(feng::kBilingEdit, "BILING.TXT");
         user.Type(feng::kIndexDirEdit, ej_index);
         user.Click(ui::kOkButton);
       },
       "Finished!", fixture.temp / "ej/$$TMP$$.A"},
      {"test search", command::kTestSearch,
       [](DialogDriver& user) {
         user.Type(test::kKeywordEdit, "apple");
         user.SetCheck(test::kTagFormCheck, 1);
         user.Click(ui::kOkButton);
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
  EXPECT_EQ(ui.dialogs(), (std::vector<int>{dialog_id::kDictionarySelection, dialog_id::kTestSearch,
                                            dialog_id::kFileSelection, dialog_id::kFileSelection}));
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
  const std::string refusal =
      Sjis("インデックスディレクトリ ") + platform::Utf8ToCp932(fixture.temp / "idx/") +
      Sjis(
          " では別のインデックス作成・統合・単語リスト作成・ダンプが実行中です。"
          "終わってからもう一度実行してください。");
  for (const int command : {command::kMerge, command::kWordList, command::kDump}) {
    EXPECT_TRUE(app.RunCommand(command));
    EXPECT_EQ(ui.messages().back().text, refusal);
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
  const std::vector<std::pair<int, ui::DialogScript>> builds = {
      {command::kBuildEnglishJapanese,
       [&](DialogDriver& user) {
         user.Type(feng::kIndexDirEdit, index);
         user.Click(ui::kOkButton);
       }},
      {command::kBuildGeneric,
       [&](DialogDriver& user) {
         user.Type(files::kFileNameEdit, "*.TXT");
         user.Type(files::kDirNameEdit, index);
         user.Type(files::kIndexDirEdit, index);
         user.Click(ui::kOkButton);
       }},
  };
  for (const auto& [command_id, user] : builds) {
    ui.AddDialogScript(user);
    fixture.profiles.Clear();
    EXPECT_TRUE(app.RunCommand(command_id));
    EXPECT_EQ(ui.messages().back().text,
              Sjis("インデックスディレクトリ ") + platform::Utf8ToCp932(fixture.temp / "idx/") +
                  Sjis(" では別のインデックス作成・統合・単語リスト作成・ダンプが実行中です。"
                       "終わってからもう一度実行してください。"));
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
    user.Type(files::kFileNameEdit, "*.TXT");
    user.Type(files::kDirNameEdit, index);
    user.Type(files::kIndexDirEdit, index);
    user.Click(ui::kOkButton);
  });
  fixture.profiles.Clear();
  EXPECT_TRUE(app.RunCommand(command::kBuildGeneric));
  EXPECT_EQ(ui.messages().back().text,
            Sjis("設定ファイル ") + profile_path +
                Sjis(" は別のインデックス作成・統合・単語リスト作成・ダンプが使用中です。"
                     "終わってからもう一度実行してください。"));
  EXPECT_EQ(fixture.profiles.writes(), std::vector<std::string>{});

  SetText({"earlier line\n"});
  ui.AddDialogScript([](DialogDriver& user) {
    user.Type(test::kKeywordEdit, "apple");
    user.Click(ui::kOkButton);
  });
  EXPECT_TRUE(app.RunCommand(command::kTestSearch));
  EXPECT_EQ(ui.messages().back().text,
            Sjis("設定ファイル ") + profile_path +
                Sjis(" は別のインデックス作成・統合・単語リスト作成・ダンプが使用中です"
                     "(5 秒待ちました)。終わってからもう一度実行してください。"));
  EXPECT_EQ(app.document().lines().GetCount(), 1u);
  EXPECT_EQ(app.context().busy(), 0);
  ::close(other);
}

}  // namespace
}  // namespace shell

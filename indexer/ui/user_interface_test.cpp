/*
 * Tests the user-interface implementations and the file prompt. RecordingUserInterface is checked
 * for the events and pump steps it records. ConsoleUserInterface is checked for the exact bytes it
 * writes to a temporary stream in non-terminal, terminal and quiet modes. ParseFilterList and
 * PromptForFile are checked for how filter strings split and how scripted answers run out.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/message_pump.h"
#include "ui/console_user_interface.h"
#include "ui/dialog.h"
#include "ui/file_prompt.h"
#include "ui/progress_window.h"
#include "ui/recording_user_interface.h"
#include "ui/ui_text.h"

namespace ui {
namespace {

TEST(RecordingUserInterfaceTest, RecordsProgressMessagesBeepsAndPumpSteps) {
  RecordingUserInterface ui;
  ui.CreateProgressWindow();
  // CreateProgressWindow fills the controls with their initial texts, and the recorder keeps each
  // control's text readable.
  EXPECT_EQ(ui.ProgressText(progress_window::kSourceFile), "Static");
  EXPECT_EQ(ui.ProgressText(progress_window::kStage),
            Cp932Text("現在インデックスファイル(ver.0.04)を作成しています。"
                      "時間がかかりますので一休みしてください(^_^;)"));
  ui.SetProgressText(progress_window::kSourceFile, "C:\\DIC\\FENG5A.TXT");
  ui.CreateProgressWindow();  // already there: nothing
  {
    platform::ScopedMessagePump pump(&ui);
    // PumpMessages reaches ui only while the ScopedMessagePump is alive, so these three calls are
    // the only steps counted.
    for (int i = 0; i < 3; ++i) platform::PumpMessages();
  }
  platform::PumpMessages();  // no longer installed
  ui.DestroyProgressWindow();
  // The second destroy finds no window and records nothing, as the second create did.
  ui.DestroyProgressWindow();
  ui.Beep();
  ui.ShowMessage("Finished!");
  // SetProgressText is recorded with the control id, here 107 for kSourceFile; the repeated create
  // and destroy calls leave no event.
  EXPECT_EQ(ui.events(),
            (std::vector<std::string>{"progress created", "progress 107: C:\\DIC\\FENG5A.TXT",
                                      "progress destroyed", "beep", "message: Finished!"}));
  EXPECT_EQ(ui.pump_steps(), 3);
  EXPECT_FALSE(ui.progress_window_exists());
  // In the recorder, a text set on the window outlives the window's destruction.
  EXPECT_EQ(ui.ProgressText(progress_window::kSourceFile), "C:\\DIC\\FENG5A.TXT");
}

// Runs `body` on a console interface writing into a temporary stream; returns what it wrote.
template <typename Body>
std::string ConsoleOutput(ConsoleUserInterface::Options options, Body body) {
  std::FILE* stream = std::tmpfile();
  options.stream = stream;
  {
    // The interface lives in its own block so that anything its destructor writes is in the stream
    // before the stream is measured.
    ConsoleUserInterface ui(options);
    body(ui);
  }
  std::fflush(stream);
  // ftell at the end gives the number of bytes written; fread may return fewer, so the string is
  // cut to what was actually read.
  std::string written(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  written.resize(std::fread(written.data(), 1, written.size(), stream));
  std::fclose(stream);
  return written;
}

void ShowABuild(ConsoleUserInterface& ui) {
  ui.CreateProgressWindow();
  // The source file name is given as code page 932 bytes, like every text passed to the port.
  ui.SetProgressText(progress_window::kSourceFile, "C:\\DIC\\\x93\xfa\x96\x7b.TXT");
  ui.SetProgressText(progress_window::kIndexFile, "C:\\IDX\\IDX_TEST.000");
  // A warning with a CR LF line break shows how a message of several lines becomes a single output
  // line.
  ui.ShowMessage("line one\r\nline two", MessageIcon::kWarning);
  ui.SetProgressText(progress_window::kStage, "stage text that is far too long");
  ui.DestroyProgressWindow();
  ui.Beep();
  ui.ShowMessage("Finished!");
}

TEST(ConsoleUserInterfaceTest, MessagesAreLinesAndProgressShowsOnlyOnATerminal) {
  ConsoleUserInterface::Options not_terminal;
  not_terminal.terminal = false;
  // Without a terminal no progress is drawn at all; a message becomes one line, with a warning
  // prefix and with each CR and LF replaced by a space.
  EXPECT_EQ(ConsoleOutput(not_terminal, ShowABuild), "warning: line one  line two\nFinished!\n");

  ConsoleUserInterface::Options terminal;
  terminal.terminal = true;
  terminal.width = 16;
  // On a terminal each progress text redraws one line after a carriage return and erases the rest
  // with ESC [K. A width of 16 leaves 15 columns, so the stage text is cut to "stage text that".
  // The kIndexFile text is never drawn. A message first clears the line, and destroying the window
  // clears it for good.
  EXPECT_EQ(ConsoleOutput(terminal, ShowABuild),
            "\rC:\\DIC\\日本.TXT\x1b[K"  // 15 columns: the line never wraps
            "\r\x1b[K"
            "warning: line one  line two\n"
            "\rC:\\DIC\\日本.TXT\x1b[K"  // drawn again after the message
            "\rstage text that\x1b[K"
            "\r\x1b[K"
            "Finished!\n");

  ConsoleUserInterface::Options quiet = terminal;
  // Quiet drops the progress line even on a terminal, and kCp932 writes texts as their bytes, as
  // the last message shows.
  quiet.quiet = true;
  quiet.encoding = ConsoleUserInterface::Encoding::kCp932;
  EXPECT_EQ(ConsoleOutput(quiet,
                          [](ConsoleUserInterface& ui) {
                            ShowABuild(ui);
                            ui.ShowMessage("\x8d\xec\x8b\xc6\x8f\x49\x97\xb9");
                          }),
            "warning: line one  line two\nFinished!\n\x8d\xec\x8b\xc6\x8f\x49\x97\xb9\n");
}

TEST(ConsoleUserInterfaceTest, TheAmountDoneStandsInFrontOfTheProgressLine) {
  ConsoleUserInterface::Options terminal;
  terminal.terminal = true;
  terminal.width = 60;
  const std::string output = ConsoleOutput(terminal, [](ConsoleUserInterface& ui) {
    ui.SetProgressAmount(1, 2);  // no window yet: nothing
    ui.CreateProgressWindow();
    ui.SetProgressText(progress_window::kSourceFile, "C:\\DIC\\A.TXT");
    // 3 MiB done of 12 MiB shows as "[3.0/12.0 MiB" in front of the progress text.
    ui.SetProgressAmount(3 << 20, 12 << 20);
    ui.SetProgressAmount(14 << 20, 12 << 20);  // a total exceeded shows as done
    ui.DestroyProgressWindow();
  });
  // One byte of two would print as 0.0 MiB. Its absence shows that the amount set before the
  // window existed was dropped.
  EXPECT_EQ(output.find("[0.0"), std::string::npos);
  EXPECT_NE(output.find("\r[3.0/12.0 MiB"), std::string::npos) << output;
  // A total that is exceeded is raised to the amount done, so 14 MiB of 12 prints as 14.0/14.0.
  EXPECT_NE(output.find("[14.0/14.0 MiB"), std::string::npos) << output;
  // The bracket is followed by a space, then the source file text, then the erase to the end of
  // the line.
  EXPECT_NE(output.find("] C:\\DIC\\A.TXT\x1b[K"), std::string::npos) << output;
}

TEST(ConsoleUserInterfaceTest, DialogsWithoutAScriptAreCancelled) {
  ConsoleUserInterface::Options options;
  options.terminal = false;
  // Running dialogs writes nothing to the stream.
  EXPECT_EQ(ConsoleOutput(options,
                          [](ConsoleUserInterface& ui) {
                            Dialog dialog(101);
                            // With no script queued, no user works the dialog, so it ends as
                            // cancelled.
                            EXPECT_EQ(dialog.DoModal(ui), DialogResult::kCancel);
                            // A queued script plays the user for the next modal run; its click on
                            // OK ends the dialog with kOk.
                            ui.AddDialogScript([](DialogDriver& user) { user.Click(kOkButton); });
                            EXPECT_EQ(dialog.DoModal(ui), DialogResult::kOk);
                          }),
            "");
}

TEST(FilePromptTest, FilterListsSplitIntoLabelAndPattern) {
  struct Case {
    std::string bars;
    std::vector<FilePrompt::Filter> filters;
  };
  // "−" is 0x81 0x7C: its second byte is a bar that does not separate anything.
  const std::string minus = "\x81\x7C";
  // A double bar ends the list and anything after it is ignored; a label without a pattern is
  // dropped; an empty list gives no filters.
  const std::vector<Case> cases = {
      {"A|A*.*|B|B*.*||", {{"A", "A*.*"}, {"B", "B*.*"}}},
      {"A|A*.*|B|B*.*||ignored|x|", {{"A", "A*.*"}, {"B", "B*.*"}}},
      {minus + "|" + minus + "*.*||", {{minus, minus + "*.*"}}},
      {"A|A*.*|label without pattern||", {{"A", "A*.*"}}},
      {"A||", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFilterList(c.bars), c.filters) << c.bars;
  }
}

TEST(FilePromptTest, RecordingInterfaceAnswersPromptsInOrderThenCancels) {
  RecordingUserInterface ui;
  // Answers are used in the order they were added; a nullopt answer stands for the user
  // cancelling.
  ui.AddFilePromptAnswer("C:\\DIC\\FENG5A.TXT");
  ui.AddFilePromptAnswer(std::nullopt);
  FilePrompt prompt;
  prompt.title = "Open";
  EXPECT_EQ(ui.PromptForFile(prompt), std::optional<std::string>("C:\\DIC\\FENG5A.TXT"));
  EXPECT_EQ(ui.PromptForFile(prompt), std::nullopt);
  EXPECT_EQ(ui.PromptForFile(prompt), std::nullopt);  // no answer left
  // Every prompt is recorded, answered or not, and its event names the prompt's title.
  EXPECT_EQ(ui.file_prompts().size(), 3u);
  EXPECT_EQ(ui.events().back(), "file prompt: Open");
}

}  // namespace
}  // namespace ui

// The desktop program on real widgets, without a display (QT_QPA_PLATFORM=offscreen): dialogs
// drawn from their templates, the start-up warning, the main window's caption and menus, the
// enable rules while a command runs, Save, and a test search through the real dialog.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "building/feng_dic_values.h"
#include "desktop/app_icon.h"
#include "desktop/main_window.h"
#include "desktop/qt_text.h"
#include "desktop/qt_user_interface.h"
#include "desktop/template_dialog.h"
#include "desktop/text_view.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/message_pump.h"
#include "platform/profiles.h"
#include "platform/shift_jis.h"
#include "shell/command_ids.h"
#include "shell/dialog_templates.h"
#include "shell/english_japanese_build.h"
#include "shell/get_dir_dialog.h"
#include "shell/indexer_app.h"
#include "testing/temp_directory.h"

namespace desktop {
namespace {

using testing_support::TempDirectory;

// Runs `act` on the next modal window to appear (a dialog or a message box), once the event
// loop is running it; gives up after about five seconds.
void WhenModalAppears(std::function<void(QWidget*)> act, QWidget* other_than = nullptr,
                      int tries = 500) {
  QTimer::singleShot(10, [act = std::move(act), other_than, tries]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != other_than && modal->isVisible()) {
      act(modal);
    } else if (tries > 0) {
      WhenModalAppears(std::move(act), other_than, tries - 1);
    }
  });
}

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Clicks the OK button of a message box, after recording its text.
void ConfirmMessage(QWidget* modal, QString* text) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  ASSERT_NE(box, nullptr);
  if (text != nullptr) *text = box->text();
  box->button(QMessageBox::Ok)->click();
}

class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest() : profiles(temp / "INDEXER.INI"), app(profiles, ui), pump(&ui) {}

  TempDirectory temp;
  platform::DiskProfiles profiles;
  QtUserInterface ui;
  shell::CIndexerApp app;
  platform::ScopedMessagePump pump;
};

TEST(TemplateDialogTest, EveryTemplateIsDrawnWithItsControlsAtTheirPlaces) {
  for (const shell::DialogTemplate& dialog_template : shell::DialogTemplates()) {
    platform::DialogControls controls;
    TemplateDialog window(dialog_template, controls, nullptr);
    EXPECT_EQ(window.windowTitle(), FromCp932(dialog_template.caption)) << dialog_template.id;
    // One child widget per control of the template.
    int widgets = 0;
    for (QObject* child : window.children()) {
      if (qobject_cast<QWidget*>(child) != nullptr) ++widgets;
    }
    EXPECT_EQ(widgets, static_cast<int>(dialog_template.controls.size())) << dialog_template.id;

    const QFontMetrics metrics(window.font());
    const shell::DialogUnits units(
        shell::DialogUnits::AverageCharWidth(metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))),
        metrics.height());
    const shell::PixelRect size =
        units.ToPixels(0, 0, dialog_template.width, dialog_template.height);
    EXPECT_EQ(window.size(), QSize(size.width, size.height)) << dialog_template.id;
    for (const shell::ControlTemplate& control : dialog_template.controls) {
      if (control.id == shell::kStaticControl) continue;
      QWidget* widget = window.ControlWidget(control.id);
      ASSERT_NE(widget, nullptr) << dialog_template.id << "/" << control.id;
      const shell::PixelRect rect =
          units.ToPixels(control.x, control.y, control.width, control.height);
      EXPECT_EQ(widget->geometry(), QRect(rect.x, rect.y, rect.width, rect.height))
          << dialog_template.id << "/" << control.id;
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        EXPECT_EQ(button->text(), FromCp932(control.text)) << dialog_template.id << "/" << control.id;
      }
    }
    // The fixed labels show the template's texts.
    std::vector<QString> labels;
    for (QLabel* label : window.findChildren<QLabel*>()) labels.push_back(label->text());
    for (const shell::ControlTemplate& control : dialog_template.controls) {
      if (control.kind != shell::ControlKind::kLabel || control.text.empty()) continue;
      EXPECT_NE(std::find(labels.begin(), labels.end(), FromCp932(control.text)), labels.end())
          << dialog_template.id << ": " << platform::Cp932ToUtf8(control.text);
    }
    // The dialogs' colours.
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(window.palette().color(QPalette::WindowText), QColor(Qt::black));
  }
}

TEST(TemplateDialogTest, TabGoesThroughTheControlsInTemplateOrder) {
  platform::DialogControls controls;
  const shell::DialogTemplate& dialog_template =
      shell::FindDialogTemplate(shell::dialog_id::kDictionarySelection);
  TemplateDialog window(dialog_template, controls, nullptr);
  std::vector<QWidget*> expected;
  for (const shell::ControlTemplate& control : dialog_template.controls) {
    QWidget* widget = window.ControlWidget(control.id);
    if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) expected.push_back(widget);
  }
  ASSERT_EQ(expected.size(), 18u);  // OK, Cancel, 8 boxes and the 8 buttons beside them
  // What Tab reaches next: the next widget of the focus chain that takes the focus.
  auto next_tab_stop = [](QWidget* widget) {
    do {
      widget = widget->nextInFocusChain();
    } while (widget->focusPolicy() == Qt::NoFocus);
    return widget;
  };
  for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
    EXPECT_EQ(next_tab_stop(expected[i]), expected[i + 1]) << i;
  }
}

TEST(TemplateDialogTest, TheProgramIconIsCompiledIn) {
  EXPECT_FALSE(AppIcon().isNull());
  EXPECT_FALSE(AppIcon().pixmap(32, 32).isNull());
}

TEST(TemplateDialogTest, TheWindowFollowsTheModelAndTypingReachesTheModel) {
  platform::DialogControls controls;
  TemplateDialog window(shell::FindDialogTemplate(shell::dialog_id::kTestSearch), controls,
                        nullptr);
  auto* edit = qobject_cast<QLineEdit*>(window.ControlWidget(104));
  auto* box = qobject_cast<QCheckBox*>(window.ControlWidget(136));
  auto* ok = qobject_cast<QPushButton*>(window.ControlWidget(1));
  ASSERT_TRUE(edit && box && ok);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(ok->text(), Text("検索"));
  // The model starts with the template's texts.
  EXPECT_EQ(controls.Text(1), ToCp932(Text("検索")));

  controls.SetText(104, "apple");
  controls.SetCheck(136, 1);
  EXPECT_EQ(edit->text(), "apple");
  EXPECT_TRUE(box->isChecked());
  window.show();
  edit->clear();
  QTest::keyClicks(edit, "pie");
  EXPECT_EQ(controls.Text(104), "pie");
}

TEST_F(DesktopTest, StartUpWarningOkShowsGoodLuckAndCancelOrEscapeEndsTheProgram) {
  QString caption;
  QString good_luck;
  WhenModalAppears([&](QWidget* modal) {
    caption = modal->windowTitle();
    auto* ok = dynamic_cast<TemplateDialog*>(modal)->ControlWidget(1);
    WhenModalAppears([&](QWidget* box) { ConfirmMessage(box, &good_luck); }, modal);
    qobject_cast<QPushButton*>(ok)->click();
  });
  EXPECT_TRUE(app.InitInstance());
  EXPECT_EQ(caption, Text("試験中"));
  EXPECT_EQ(good_luck, "Good Luck!");

  WhenModalAppears([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_FALSE(app.InitInstance());
  WhenModalAppears([](QWidget* modal) {
    qobject_cast<QPushButton*>(dynamic_cast<TemplateDialog*>(modal)->ControlWidget(2))->click();
  });
  EXPECT_FALSE(app.InitInstance());
}

TEST_F(DesktopTest, MainWindowHasTheCaptionAndTheMenusAndGreysThemWhileACommandRuns) {
  MainWindow window(app);
  ui.SetMainWindow(&window);
  EXPECT_EQ(window.windowTitle(), Text("Indexe - Windows アプリケーション INDEXER"));
  std::vector<QString> bar;
  for (QAction* action : window.menuBar()->actions()) bar.push_back(action->text());
  EXPECT_EQ(bar, (std::vector<QString>{Text("ﾌｧｲﾙ(&F)"), Text("編集(&E)"), Text("INDEX作成"),
                                        Text("INDEX統合"), Text("単語ﾘｽﾄ"), Text("試験中"),
                                        Text("動作試験"), Text("ﾍﾙﾌﾟ(&H)")}));
  EXPECT_EQ(window.ActionOf(shell::command::kFileOpen)->text(), Text("開く(&O)...\tCtrl+O"));
  EXPECT_FALSE(window.ActionOf(shell::command::kEditCopy)->isEnabled());
  EXPECT_FALSE(window.ActionOf(shell::command::kRecentFile)->isEnabled());  // no recent file

  app.context().busy_flag() = 1;  // as while a build runs
  window.UpdateCommandStates();
  EXPECT_FALSE(window.ActionOf(shell::command::kBuildEnglishJapanese)->isEnabled());
  EXPECT_FALSE(window.ActionOf(shell::command::kDump)->isEnabled());
  EXPECT_FALSE(window.ActionOf(shell::command::kAppAbout)->isEnabled());
  EXPECT_TRUE(window.ActionOf(shell::command::kFileNew)->isEnabled());
  // The bar's own commands are not drawn grey, and do nothing when chosen.
  EXPECT_TRUE(window.ActionOf(shell::command::kMerge)->isEnabled());
  window.ActionOf(shell::command::kMerge)->trigger();
  window.ActionOf(shell::command::kTestSearch)->trigger();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Closing is refused while the command runs.
  window.show();
  EXPECT_FALSE(window.close());
  app.context().busy_flag() = 0;
  EXPECT_TRUE(window.close());
}

TEST_F(DesktopTest, AcceleratorsRunTheirCommands) {
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const std::string opened = temp / "opened.txt";
  testing_support::WriteBytes(opened, "");
  app.document().SetPathName(platform::ProgramPathOfHost(opened));
  QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);  // New
  EXPECT_EQ(window.windowTitle(), Text("Indexe - Windows アプリケーション INDEXER"));
  EXPECT_EQ(app.document().GetPathName(), "");
  // Ctrl+O opens the prompt titled "Open"; cancelling it changes nothing.
  QString title;
  WhenModalAppears([&](QWidget* modal) {
    title = modal->windowTitle();
    QMetaObject::invokeMethod(modal, "reject");
  });
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(title, "Open");
}

TEST_F(DesktopTest, SaveAsWritesTheLinesThroughTheFilePrompt) {
  MainWindow window(app);
  ui.SetMainWindow(&window);
  app.document().lines().AddTail("apple pie\n");
  app.document().lines().AddTail("no line feed");
  const std::string target = temp / "saved.txt";
  WhenModalAppears([&](QWidget* modal) {
    auto* prompt = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), "Save As");
    // Typed into the name field, as a user does (selectFile leaves a field that has the focus).
    auto* name = prompt->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
      ADD_FAILURE() << "the file dialog has no name field";
      QMetaObject::invokeMethod(prompt, "reject");
      return;
    }
    name->setText(FromHostPath(target));
    QMetaObject::invokeMethod(prompt, "accept");
  });
  window.RunCommand(shell::command::kFileSaveAs);
  EXPECT_EQ(testing_support::ReadBytes(target), "apple pie\r\nno line feed\r\n");
  EXPECT_EQ(window.windowTitle(), Text("saved.txt - Windows アプリケーション INDEXER"));
}

TEST_F(DesktopTest, ADoubleByteKeywordInTheRealDialogShowsTheMessageAndEmptiesTheField) {
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  QString message;
  QString field_after;
  WhenModalAppears([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(dialog->ControlWidget(104));
    WhenModalAppears(
        [&, dialog, edit](QWidget* box) {
          ConfirmMessage(box, &message);
          // Once the message is confirmed, the field has been emptied; cancel the dialog.
          QTimer::singleShot(0, [&, dialog, edit] {
            field_after = edit->text();
            qobject_cast<QPushButton*>(dialog->ControlWidget(2))->click();
          });
        },
        modal);
    edit->setFocus();
    // Typed as an input method delivers it: one key event carrying the text.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Text("りんご"));
    QApplication::sendEvent(edit, &typed);
  });
  window.RunCommand(shell::command::kTestSearch);
  EXPECT_EQ(message, Text("２バイトコードは使用できません!!"));
  EXPECT_EQ(field_after, "");
  EXPECT_EQ(app.document().lines().GetCount(), 0u);
}

TEST_F(DesktopTest, ATestSearchThroughTheRealDialogFillsTheView) {
  // An index of the shipped English-Japanese samples.
  building::FengDicValues values;
  values.m_directory = platform::ProgramPathOfHost(INDEXER_SAMPLES_DIR "/ej") + "\\";
  values.m_fileNames = "FENG5*.*";
  values.m_indexDir = platform::ProgramPathOfHost(temp.path().string()) + "\\";
  values.Save(profiles.Application());
  WhenModalAppears([](QWidget* box) { ConfirmMessage(box, nullptr); });  // "Finished!"
  ASSERT_TRUE(shell::BuildEnglishJapanese(app.context(), values).finished);

  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  WhenModalAppears([](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->template_id(), shell::dialog_id::kTestSearch);
    QTest::keyClicks(dialog->ControlWidget(104), "apple");
    QTest::keyClick(dialog->ControlWidget(104), Qt::Key_Return);  // the default button
  });
  window.RunCommand(shell::command::kTestSearch);
  // The general files of the samples hold "apple" in two lines.
  EXPECT_EQ(app.document().lines().GetCount(), 2u);
  EXPECT_EQ(app.context().busy(), 0);
}

TEST_F(DesktopTest, TheDirectoryChooserListsAFolderAndMovesIntoASubfolderOnADoubleClick) {
  std::filesystem::create_directories(temp.path() / "dic" / "alpha");
  for (int i = 0; i < 2000; ++i) {
    testing_support::WriteBytes(temp / ("dic/FILE" + std::to_string(i) + ".TXT"), "");
  }
  shell::CGetDirDialog chooser;
  chooser.m_path = platform::ProgramPathOfHost(temp / "dic") + "\\";
  QString typed_path;
  WhenModalAppears([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Whatever the checks find, the dialog ends, so that the test does too.
    struct EndOnExit {
      QWidget* dialog;
      ~EndOnExit() {
        if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
      }
    } end_on_exit{modal};
    auto* directories = qobject_cast<QListWidget*>(dialog->ControlWidget(102));
    auto* files = qobject_cast<QListWidget*>(dialog->ControlWidget(144));
    QTRY_COMPARE(files->count(), 2000);
    ASSERT_EQ(directories->count(), 2);  // "[..]" and "[alpha]"
    QListWidgetItem* alpha = directories->item(1);
    EXPECT_EQ(alpha->text(), "[alpha]");
    // What the list reports when the user double-clicks the item.
    emit directories->itemDoubleClicked(alpha);
    QTRY_COMPARE(directories->count(), 1);  // only "[..]" inside alpha
    typed_path = qobject_cast<QLineEdit*>(dialog->ControlWidget(141))->text();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(ui.RunModal(chooser), platform::DialogResult::kOk);
  const std::string expected =
      platform::UpperCased(platform::ProgramPathOfHost(temp / "dic")) + "\\ALPHA\\";
  EXPECT_EQ(chooser.m_path, expected);
  EXPECT_EQ(typed_path, FromCp932(expected));
}

TEST_F(DesktopTest, AHundredThousandLinesScrollToTheLast) {
  MainWindow window(app);
  window.show();
  for (int i = 0; i < 100000; ++i) {
    app.document().lines().AddTail("line " + std::to_string(i) + "\n");
  }
  app.document().UpdateAllViews();
  TextView* view = window.text_view();
  const shell::TextMetrics metrics = view->metrics();
  // Far beyond the 30767 pixels a fixed cap would allow.
  EXPECT_EQ(view->verticalScrollBar()->maximum(),
            100000 * metrics.height - view->viewport()->height());
  EXPECT_GT(view->verticalScrollBar()->maximum(), 30767);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  const std::optional<shell::TextLayout> layout = app.view().Layout(
      metrics, view->verticalScrollBar()->value(), view->viewport()->height());
  ASSERT_TRUE(layout.has_value());
  EXPECT_GE(layout->first_line + static_cast<std::size_t>(layout->lines_to_draw), 100000u);
  EXPECT_FALSE(view->grab().isNull());  // drawn at the bottom without trouble
}

}  // namespace
}  // namespace desktop

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}

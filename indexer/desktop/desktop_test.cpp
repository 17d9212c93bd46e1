// The desktop program on real widgets, without a display (QT_QPA_PLATFORM=offscreen): dialogs
// drawn from their templates, the start-up warning, the main window's caption and menus, the
// enable rules while a command runs, Save, and a test search through the real dialog.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <fstream>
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
#include "desktop/translations.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/message_pump.h"
#include "platform/profiles.h"
#include "platform/shift_jis.h"
#include "shell/command_ids.h"
#include "shell/control_ids.h"
#include "shell/dialog_templates.h"
#include "shell/english_japanese_build.h"
#include "shell/get_dir_dialog.h"
#include "shell/indexer_app.h"
#include "shell/search_dlg.h"
#include "test_support/current_directory.h"
#include "test_support/temp_directory.h"
#include "ui/dialog.h"
#include "ui/progress_window.h"

namespace desktop {
namespace {

using testing_support::TempDirectory;
namespace feng = shell::control::dictionary_selection;
namespace files = shell::control::file_selection;
namespace test = shell::control::test_search;
namespace chooser = shell::control::directory_chooser;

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
 public:
  DesktopTest() : profiles(temp / "INDEXER.INI"), app(profiles, ui), pump(&ui) {}

  TempDirectory temp;
  platform::DiskProfiles profiles;
  QtUserInterface ui;
  shell::CIndexerApp app;
  platform::ScopedMessagePump pump;
};

TEST(TemplateDialogTest, EveryTemplateIsDrawnWithItsControlsAtTheirPlaces) {
  for (const shell::DialogTemplate& dialog_template : shell::DialogTemplates()) {
    ui::DialogControls controls;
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
        EXPECT_EQ(button->text(), FromCp932(control.text))
            << dialog_template.id << "/" << control.id;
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
  ui::DialogControls controls;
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
  ui::DialogControls controls;
  TemplateDialog window(shell::FindDialogTemplate(shell::dialog_id::kTestSearch), controls,
                        nullptr);
  auto* edit = qobject_cast<QLineEdit*>(window.ControlWidget(test::kKeywordEdit));
  auto* box = qobject_cast<QCheckBox*>(window.ControlWidget(test::kTagFormCheck));
  auto* ok = qobject_cast<QPushButton*>(window.ControlWidget(ui::kOkButton));
  ASSERT_TRUE(edit && box && ok);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(ok->text(), Text("検索"));
  // The model starts with the template's texts.
  EXPECT_EQ(controls.Text(ui::kOkButton), ToCp932(Text("検索")));

  controls.SetText(test::kKeywordEdit, "apple");
  controls.SetCheck(test::kTagFormCheck, 1);
  EXPECT_EQ(edit->text(), "apple");
  EXPECT_TRUE(box->isChecked());
  window.show();
  edit->clear();
  QTest::keyClicks(edit, "pie");
  EXPECT_EQ(controls.Text(test::kKeywordEdit), "pie");
}

TEST_F(DesktopTest, StartUpWarningOkShowsGoodLuckAndCancelOrEscapeEndsTheProgram) {
  QString caption;
  QString good_luck;
  WhenModalAppears([&](QWidget* modal) {
    caption = modal->windowTitle();
    auto* ok = dynamic_cast<TemplateDialog*>(modal)->ControlWidget(ui::kOkButton);
    WhenModalAppears([&](QWidget* box) { ConfirmMessage(box, &good_luck); }, modal);
    qobject_cast<QPushButton*>(ok)->click();
  });
  EXPECT_TRUE(app.InitInstance());
  EXPECT_EQ(caption, Text("試験中"));
  EXPECT_EQ(good_luck, "Good Luck!");

  WhenModalAppears([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_FALSE(app.InitInstance());
  WhenModalAppears([](QWidget* modal) {
    qobject_cast<QPushButton*>(
        dynamic_cast<TemplateDialog*>(modal)->ControlWidget(ui::kCancelButton))
        ->click();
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
                                       Text("動作試験"), Text("検索"), Text("ﾍﾙﾌﾟ(&H)")}));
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
  window.ActionOf(shell::command::kSearch)->trigger();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Closing while the command runs asks whether to stop it; No: the window stays.
  window.show();
  QString question;
  WhenModalAppears([&](QWidget* box) {
    question = qobject_cast<QMessageBox*>(box)->text();
    qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(window.close());
  EXPECT_EQ(question, Text("処理中です。中止して終了しますか?"));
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
  EXPECT_EQ(title, Text("開く"));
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
    EXPECT_EQ(prompt->windowTitle(), Text("名前を付けて保存"));
    // Qt's own words in the prompt are Japanese too.
    auto* buttons = prompt->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->text().contains(Text("キャンセル")))
        << buttons->button(QDialogButtonBox::Cancel)->text().toStdString();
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
    auto* edit = qobject_cast<QLineEdit*>(dialog->ControlWidget(test::kKeywordEdit));
    WhenModalAppears(
        [&, dialog, edit](QWidget* box) {
          ConfirmMessage(box, &message);
          // Once the message is confirmed, the field has been emptied; cancel the dialog.
          QTimer::singleShot(0, [&, dialog, edit] {
            field_after = edit->text();
            qobject_cast<QPushButton*>(dialog->ControlWidget(ui::kCancelButton))->click();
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

// An index of the shipped English-Japanese samples (the general files, and the bilingual corpus
// when asked) in temp/idx, "Finished!" confirmed.
void BuildSamples(DesktopTest& test, bool with_bilingual_corpus = false) {
  std::filesystem::create_directories(test.temp.path() / "idx");
  building::FengDicValues values;
  values.m_directory = platform::ProgramPathOfHost(INDEXER_SAMPLES_DIR "/ej") + "\\";
  values.m_fileNames = "FENG5*.*";
  if (with_bilingual_corpus) values.m_biling = "BILING.TXT";
  values.m_indexDir = platform::ProgramPathOfHost((test.temp.path() / "idx").string()) + "\\";
  values.Save(test.profiles.Application());
  WhenModalAppears([](QWidget* box) { ConfirmMessage(box, nullptr); });  // "Finished!"
  ASSERT_FALSE(shell::BuildEnglishJapanese(test.app.context(), values).failure.has_value());
}

TEST_F(DesktopTest, ATestSearchThroughTheRealDialogFillsTheView) {
  // An index of the shipped English-Japanese samples.
  BuildSamples(*this);
  if (HasFatalFailure()) return;

  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  WhenModalAppears([](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->template_id(), shell::dialog_id::kTestSearch);
    QTest::keyClicks(dialog->ControlWidget(test::kKeywordEdit), "apple");
    QTest::keyClick(dialog->ControlWidget(test::kKeywordEdit),
                    Qt::Key_Return);  // the default button
  });
  window.RunCommand(shell::command::kTestSearch);
  // The general files of the samples hold "apple" in two lines.
  EXPECT_EQ(app.document().lines().GetCount(), 2u);
  EXPECT_EQ(app.context().busy(), 0);
}

TEST_F(DesktopTest, CtrlFOpensTheSearchWhoseResultsFillTheView) {
  BuildSamples(*this, /*with_bilingual_corpus=*/true);
  if (HasFatalFailure()) return;

  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QString caption;
  std::vector<QString> boxes;
  WhenModalAppears([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->template_id(), shell::dialog_id::kSearch);
    caption = dialog->windowTitle();
    for (int id : shell::control::search::kEntryTypeChecks) {
      auto* box = qobject_cast<QCheckBox*>(dialog->ControlWidget(id));
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isChecked());
      boxes.push_back(box->text());
    }
    // Only the bilingual corpus, where "apple" and "りんご" share one line.
    qobject_cast<QCheckBox*>(dialog->ControlWidget(shell::control::search::kEntryTypeChecks[0]))
        ->click();
    auto* edit = dialog->ControlWidget(shell::control::search::kKeywordEdit);
    edit->setFocus();
    QTest::keyClicks(edit, "APPL* ");
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Text("りんご"));
    QApplication::sendEvent(edit, &typed);
    QTest::keyClick(edit, Qt::Key_Return);  // the default button "検索"
  });
  QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(caption, Text("検索"));
  EXPECT_EQ(boxes, (std::vector<QString>{Text("一般 (見出し語・汎用)"), Text("* で始まる行"),
                                         Text("ﾊﾞｲﾘﾝｶﾞﾙ (例文)"), Text("和英 (訳語)")}));
  ASSERT_EQ(app.document().lines().GetCount(), 1u);
  EXPECT_EQ(FromCp932(std::string(*app.document().lines().begin())),
            Text("The apple is red. : その apple (りんご) は赤い。\n"));
  EXPECT_EQ(app.context().busy(), 0);
  EXPECT_TRUE(app.document().CanClose());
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
    auto* directories = qobject_cast<QListWidget*>(dialog->ControlWidget(chooser::kDirList));
    auto* files = qobject_cast<QListWidget*>(dialog->ControlWidget(chooser::kFileList));
    QTRY_COMPARE(files->count(), 2000);
    ASSERT_EQ(directories->count(), 2);  // "[..]" and "[alpha]"
    QListWidgetItem* alpha = directories->item(1);
    EXPECT_EQ(alpha->text(), "[alpha]");
    // A person's double click: the first click selects the item, the second enters it.
    const QPoint middle = directories->visualItemRect(alpha).center();
    QTest::mouseClick(directories->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    QTest::qWait(50);  // the time between the clicks, in which the window does its work
    QTest::mouseDClick(directories->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    QTRY_COMPARE(directories->count(), 1);  // only "[..]" inside alpha
    typed_path = qobject_cast<QLineEdit*>(dialog->ControlWidget(chooser::kPathEdit))->text();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(ui.RunModal(chooser), ui::DialogResult::kOk);
  const std::string expected =
      platform::UpperCased(platform::ProgramPathOfHost(temp / "dic")) + "\\ALPHA\\";
  EXPECT_EQ(chooser.m_path, expected);
  EXPECT_EQ(typed_path, FromCp932(expected));
}

// Runs the test search through its real dialog: the keyword typed, tag form as given, Enter.
void SearchThroughTheDialog(MainWindow& window, const char* keyword, bool tag_form) {
  WhenModalAppears([keyword, tag_form](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* box = qobject_cast<QCheckBox*>(dialog->ControlWidget(test::kTagFormCheck));
    if (box->isChecked() != tag_form) box->click();
    QTest::keyClicks(dialog->ControlWidget(test::kKeywordEdit), keyword);
    QTest::keyClick(dialog->ControlWidget(test::kKeywordEdit), Qt::Key_Return);
  });
  window.RunCommand(shell::command::kTestSearch);
}

// Opening a dictionary shows its lines, and Ctrl+S then writes nothing: the dictionary keeps
// its bytes (it used to be replaced by the view's lines).
TEST_F(DesktopTest, OpeningADictionaryShowsItsLinesAndCtrlSLeavesItsBytes) {
  const std::string original = testing_support::ReadBytes(INDEXER_SAMPLES_DIR "/ej/FENG5A.TXT");
  const std::string copy = temp / "FENG5A.TXT";
  testing_support::WriteBytes(copy, original);
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  WhenModalAppears([&](QWidget* modal) {
    auto* prompt = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), Text("開く"));
    prompt->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(FromHostPath(copy));
    QMetaObject::invokeMethod(prompt, "accept");
  });
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(window.windowTitle(), Text("FENG5A.TXT - Windows アプリケーション INDEXER"));
  const auto lines = static_cast<std::size_t>(std::count(original.begin(), original.end(), '\n'));
  ASSERT_EQ(app.document().lines().GetCount(), lines);
  EXPECT_EQ(std::string(shell::DrawnText(app.document().lines()[0])) + "\r\n",
            original.substr(0, original.find('\n') + 1));

  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(testing_support::ReadBytes(copy), original);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// After a search with results, a search whose letter index file does not exist empties the
// view: no line, and no scroll bar left from the earlier lines.
TEST_F(DesktopTest, ASearchThatFindsNothingEmptiesTheView) {
  BuildSamples(*this);
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.resize(300, 300);  // the tagged lines are wider than the view
  window.show();
  SearchThroughTheDialog(window, "apple", true);
  TextView* view = window.text_view();
  ASSERT_EQ(app.document().lines().GetCount(), 2u);
  EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);

  SearchThroughTheDialog(window, "hello", false);  // no word begins with h: no $$TMP$$.H
  EXPECT_EQ(app.document().lines().GetCount(), 0u);
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
  QApplication::processEvents();
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

// 200,000 lines: Up and Down move one line, Page Up and Page Down the view less a line, a notch
// of the wheel three lines, Home and End (and with Ctrl) the first and the last line, which is
// then drawn whole at the bottom; after the window shrinks and a horizontal bar appears, the
// last line is still reached whole.
TEST_F(DesktopTest, EveryLineOfALargeResultIsReachedByKeysAndTheWheel) {
  MainWindow window(app);
  window.resize(600, 400);
  window.show();
  const std::size_t count = 200000;
  app.document().lines().AddTail(std::string(300, 'w') + "\n");  // wider than a small window
  for (std::size_t i = 1; i < count; ++i) {
    app.document().lines().AddTail("line " + std::to_string(i) + "\n");
  }
  app.document().UpdateAllViews();
  TextView* view = window.text_view();
  view->setFocus();
  QScrollBar* bar = view->verticalScrollBar();
  const int h = view->metrics().height;
  auto viewport_height = [view] { return view->viewport()->height(); };
  // The last line drawn at the bottom of the view, whole.
  auto last_line_fits = [&] {
    return static_cast<long long>(count - 1) * h + 1 + h - bar->value() == viewport_height();
  };
  EXPECT_EQ(bar->maximum() + viewport_height(), static_cast<int>(count) * h + 1);

  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(bar->value(), h);
  QTest::keyClick(view, Qt::Key_PageDown);
  EXPECT_EQ(bar->value(), h + viewport_height() - h);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(bar->value(), viewport_height() - h);
  QTest::keyClick(view, Qt::Key_PageUp);
  EXPECT_EQ(bar->value(), 0);
  QWheelEvent notch(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &notch);
  EXPECT_EQ(bar->value(), 3 * h);

  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(last_line_fits());
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(bar->value(), 0);
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_TRUE(last_line_fits());
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), 0);

  window.resize(250, 200);
  QApplication::processEvents();
  ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(last_line_fits()) << bar->value() << " " << viewport_height();
}

// A build that made no index says why after "Finished!", in Japanese, naming the directory.
TEST_F(DesktopTest, AFailedBuildSaysWhyAfterFinished) {
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  const std::string missing = temp / "missing";
  QString finished;
  QString why;
  bool warning_icon = false;
  WhenModalAppears([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* directory = qobject_cast<QLineEdit*>(dialog->ControlWidget(feng::kDirectoryEdit));
    directory->selectAll();
    QTest::keyClicks(directory, FromHostPath(missing));
    WhenModalAppears(
        [&](QWidget* box) {
          ConfirmMessage(box, &finished);
          WhenModalAppears([&](QWidget* second) {
            warning_icon = qobject_cast<QMessageBox*>(second)->icon() == QMessageBox::Warning;
            ConfirmMessage(second, &why);
          });
        },
        modal);
    QTest::keyClick(directory, Qt::Key_Return);
  });
  window.RunCommand(shell::command::kBuildEnglishJapanese);
  EXPECT_EQ(finished, "Finished!");
  EXPECT_TRUE(why.startsWith(Text("辞書のディレクトリ ") + FromHostPath(missing) + "/" +
                             Text(" がありません。")))
      << why.toStdString();
  EXPECT_TRUE(warning_icon);
}

// A directory typed into the chooser in host form, without its final backslash, is what a
// build then uses: "C:\...\" with the backslash.
TEST_F(DesktopTest, TheDirectoryChoosersOkTakesATypedDirectoryInTheFormABuildUses) {
  std::filesystem::create_directories(temp.path() / "idx" / "je");
  shell::CGetDirDialog chooser;
  WhenModalAppears([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* path = qobject_cast<QLineEdit*>(dialog->ControlWidget(chooser::kPathEdit));
    path->selectAll();
    QTest::keyClicks(path, FromHostPath(temp / "idx/je"));
    QTest::keyClick(path, Qt::Key_Return);
  });
  EXPECT_EQ(ui.RunModal(chooser), ui::DialogResult::kOk);
  EXPECT_EQ(chooser.m_path, platform::ProgramPathOfHost(temp / "idx/je") + "\\");
}

// The word list with no index directory writes nothing into the current directory and says
// why, instead of "終了しました".
TEST_F(DesktopTest, TheWordListWithoutAnIndexDirectoryIsRefused) {
  testing_support::ScopedCurrentDirectory cwd(temp.path());
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  QString message;
  WhenModalAppears([&](QWidget* box) { ConfirmMessage(box, &message); });
  window.RunCommand(shell::command::kWordList);
  EXPECT_EQ(message, Text("インデックスディレクトリが決まっていません(まだインデックスを作成"
                          "していません)。単語リストは書き込まれませんでした。"));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "wordlist.qvx"));
}

// Generic source texts large enough that a build takes a while: `files` files of about
// `megabytes` MiB each in temp/texts.
std::string LongBuildTexts(const TempDirectory& temp, int files, int megabytes) {
  const std::filesystem::path texts = temp.path() / "texts";
  std::filesystem::create_directories(texts);
  for (int f = 0; f < files; ++f) {
    std::ofstream out(texts / ("TEXT" + std::to_string(f) + ".TXT"), std::ios::binary);
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(f);
    std::string line;
    for (std::size_t written = 0; written < static_cast<std::size_t>(megabytes) << 20;
         written += line.size()) {
      line.clear();
      for (int w = 0; w < 10; ++w) {
        seed = seed * 1664525u + 1013904223u;
        line += "word" + std::to_string(seed >> 20) + " ";
      }
      line += "\r\n";
      out << line;
    }
  }
  return platform::ProgramPathOfHost(texts.string()) + "\\";
}

// Runs `act` once, as soon as the build's progress window is up.
void WhenProgressWindowAppears(QtUserInterface& ui, std::function<void(TemplateDialog*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(1);
  QObject::connect(poll, &QTimer::timeout, [poll, &ui, act = std::move(act)] {
    if (ui.progress_window() == nullptr || !ui.progress_window()->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(ui.progress_window());
  });
  poll->start();
}

// The progress window shows a bar and the amount, and its "中止" stops the build as Ctrl-C
// stops indexer-cli's: the window goes, a message says what to do next, the index directory
// holds no temporaries, and the commands are free again.
TEST_F(DesktopTest, TheProgressWindowsStopButtonStopsTheBuild) {
  const std::string texts = LongBuildTexts(temp, 4, 4);
  const std::string index = platform::ProgramPathOfHost((temp.path() / "idx").string()) + "\\";
  std::filesystem::create_directories(temp.path() / "idx");
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  QString stop_text;
  bool has_bar = false;
  QString message;
  WhenProgressWindowAppears(ui, [&](TemplateDialog* progress) {
    auto* stop =
        qobject_cast<QPushButton*>(progress->ControlWidget(ui::progress_window::kStopButton));
    has_bar = qobject_cast<QProgressBar*>(
                  progress->ControlWidget(ui::progress_window::kAmountBar)) != nullptr;
    ASSERT_NE(stop, nullptr);
    stop_text = stop->text();
    WhenModalAppears([&](QWidget* box) { ConfirmMessage(box, &message); });
    stop->click();
  });
  WhenModalAppears([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->ControlWidget(files::kFileNameEdit), "*.TXT");
    QTest::keyClicks(dialog->ControlWidget(files::kDirNameEdit), FromCp932(texts));
    QTest::keyClicks(dialog->ControlWidget(files::kIndexDirEdit), FromCp932(index));
    QTest::keyClick(dialog->ControlWidget(files::kIndexDirEdit), Qt::Key_Return);
  });
  window.RunCommand(shell::command::kBuildGeneric);
  EXPECT_EQ(stop_text, Text("中止"));
  EXPECT_TRUE(has_bar);
  EXPECT_TRUE(message.startsWith(Text("インデックスの作成を中止しました。")))
      << message.toStdString();
  EXPECT_EQ(ui.progress_window(), nullptr);
  EXPECT_EQ(app.context().busy(), 0);
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "idx/$$TMP$$.W"));
  for (const auto& entry : std::filesystem::directory_iterator(temp.path() / "idx")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.starts_with("IDX_TEST.") || name == "qvxindex.ini" ||
                name == ".indexer-lock" || name == ".indexer-read-lock" ||
                name == ".qvxindex.ini.lock")
        << name;
  }
}

// Closing the main window during a build asks whether to stop it; Yes stops the build and the
// window closes once it has ended.
TEST_F(DesktopTest, ClosingTheWindowDuringABuildAsksAndStopsIt) {
  const std::string texts = LongBuildTexts(temp, 4, 4);
  const std::string index = platform::ProgramPathOfHost((temp.path() / "idx").string()) + "\\";
  std::filesystem::create_directories(temp.path() / "idx");
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  QString question;
  WhenProgressWindowAppears(ui, [&](TemplateDialog*) {
    WhenModalAppears([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      question = box->text();
      WhenModalAppears([](QWidget* stopped) { ConfirmMessage(stopped, nullptr); }, modal);
      box->button(QMessageBox::Yes)->click();
    });
    window.close();
  });
  WhenModalAppears([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TemplateDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->ControlWidget(files::kFileNameEdit), "*.TXT");
    QTest::keyClicks(dialog->ControlWidget(files::kDirNameEdit), FromCp932(texts));
    QTest::keyClicks(dialog->ControlWidget(files::kIndexDirEdit), FromCp932(index));
    QTest::keyClick(dialog->ControlWidget(files::kIndexDirEdit), Qt::Key_Return);
  });
  window.RunCommand(shell::command::kBuildGeneric);
  EXPECT_EQ(question, Text("処理中です。中止して終了しますか?"));
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "idx/$$TMP$$.W"));
}

// Lines are selected with the mouse and Shift+arrows and copied with Ctrl+C as text.
TEST_F(DesktopTest, SelectedLinesAreCopiedAsText) {
  MainWindow window(app);
  ui.SetMainWindow(&window);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const char* line : {"apple pie\n", "りんご\n", "third\n", "fourth\n"}) {
    app.document().lines().AddTail(platform::Utf8ToCp932(line));
  }
  app.document().UpdateAllViews();
  TextView* view = window.text_view();
  const int h = view->metrics().height;
  EXPECT_FALSE(window.ActionOf(shell::command::kEditCopy)->isEnabled());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, h + h / 2));
  QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
  window.UpdateCommandStates();
  EXPECT_TRUE(window.ActionOf(shell::command::kEditCopy)->isEnabled());
  QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), Text("りんご\nthird\n"));

  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, h / 2 + 1));
  QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), Text("apple pie\nりんご\n"));
  QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), Text("apple pie\nりんご\nthird\nfourth\n"));
  for (int never :
       {shell::command::kEditCut, shell::command::kEditPaste, shell::command::kEditUndo}) {
    EXPECT_FALSE(window.ActionOf(never)->isEnabled()) << never;
  }
}

// Message boxes have no minimise or maximise button and are wide enough for their caption.
TEST_F(DesktopTest, AMessageBoxShowsItsWholeCaption) {
  Qt::WindowFlags flags;
  int width = 0;
  WhenModalAppears([&](QWidget* box) {
    flags = box->windowFlags();
    width = box->width();
    ConfirmMessage(box, nullptr);
  });
  ui.ShowMessage("Finished!");
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_GT(width, QFontMetrics(QApplication::font())
                       .horizontalAdvance(Text("Windows アプリケーション INDEXER")));
}
}  // namespace
}  // namespace desktop

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // As the program does: Qt's own windows in Japanese.
  if (!desktop::InstallJapaneseTranslations(application)) {
    std::fprintf(stderr, "Qt's Japanese translation is not installed (qt6-translations-l10n)\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}

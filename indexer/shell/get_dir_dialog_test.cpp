#include "shell/get_dir_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/current_directory.h"
#include "platform/host_path.h"
#include "platform/shift_jis.h"
#include "shell/dialog_template.h"
#include "shell/dialog_templates.h"
#include "testing/profile_fixture.h"
#include "ui/recording_user_interface.h"

namespace shell {
namespace {

using platform::UpperCased;
using testing_support::ScopedCurrentDirectory;
using testing_support::Sjis;
using ui::DialogDriver;
using ui::DialogResult;

namespace id = control::directory_chooser;

using Items = std::vector<std::string>;

// A tree under a temporary folder (root):
//   work/            work.txt
//   work/sub/        sub.txt
//   work/<named>/    one file each, for the folder names of kNamedFolders
//   cwd/             cwd.txt, the current directory during the test
class GetDirDialogTest : public ::testing::Test {
 protected:
  GetDirDialogTest()
      : root(platform::ProgramDirectoryOfHost(files.temp.path().string())),
        work(files.Folder("work")),
        sub(files.Folder("work/sub")),
        cwd(files.Folder("cwd")),
        in_cwd(files.temp.path() / "cwd") {
    files.WriteFile("work/work.txt", "");
    files.WriteFile("work/sub/sub.txt", "");
    files.WriteFile("cwd/cwd.txt", "");
  }

  // Runs the chooser from `start` with `script`; returns how it ended.
  DialogResult Run(CGetDirDialog& chooser, const std::string& start, ui::DialogScript script) {
    chooser.m_path = start;
    ui.AddDialogScript(std::move(script));
    return chooser.DoModal(ui);
  }

  // Double-clicks the item `text` of `list`, which must be there.
  static void DoubleClickItem(DialogDriver& user, int list, const std::string& text) {
    const Items& items = user.controls().Items(list);
    const auto found = std::find(items.begin(), items.end(), text);
    ASSERT_NE(found, items.end()) << text;
    user.DoubleClick(list, static_cast<int>(found - items.begin()));
  }

  testing_support::ProfileFixture files;
  std::string root;
  std::string work;
  std::string sub;
  std::string cwd;
  ScopedCurrentDirectory in_cwd;
  ui::RecordingUserInterface ui;
};

TEST_F(GetDirDialogTest, OpensOnItsPathOrElseTheCurrentDirectory) {
  struct Case {
    std::string start;
    std::string shown;
    Items dirs;
    Items files;
  };
  const std::vector<Case> cases = {
      {"", cwd, {"[..]"}, {"cwd.txt"}},
      {work + "missing\\", cwd, {"[..]"}, {"cwd.txt"}},
      {"C:\\no\\such\\", cwd, {"[..]"}, {"cwd.txt"}},
      {"D:\\", cwd, {"[..]"}, {"cwd.txt"}},  // a drive that does not exist
      // A path that lists is shown as it was given, letter case and all.
      {work, work, {"[..]", "[sub]"}, {"work.txt"}},
      {UpperCased(sub), UpperCased(sub), {"[..]"}, {"sub.txt"}},
      // A path as a person types it into a build dialog's box is listed as the build takes
      // it: relative, in host form, without its final backslash.
      {"..\\work\\", work, {"[..]", "[sub]"}, {"work.txt"}},
      {files.temp.path().string() + "/work", work, {"[..]", "[sub]"}, {"work.txt"}},
      {work.substr(0, work.size() - 1), work, {"[..]", "[sub]"}, {"work.txt"}},
  };
  for (const Case& c : cases) {
    CGetDirDialog chooser;
    Run(chooser, c.start, [&c](DialogDriver& user) {
      EXPECT_EQ(user.controls().Text(id::kPathEdit), c.shown) << c.start;
      EXPECT_EQ(user.controls().Items(id::kDriveList), Items{"[-c-]"}) << c.start;
      EXPECT_EQ(user.controls().Items(id::kDirList), c.dirs) << c.start;
      EXPECT_EQ(user.controls().Items(id::kFileList), c.files) << c.start;
      user.Click(ui::kOkButton);
    });
    EXPECT_EQ(chooser.m_path, c.shown) << c.start;
  }
}

TEST_F(GetDirDialogTest, WithNothingToListTheBoxStaysEmpty) {
  // The current directory has gone, and the path given does not exist.
  const std::filesystem::path gone = files.temp.path() / "gone";
  std::filesystem::create_directory(gone);
  ScopedCurrentDirectory in_gone(gone);
  std::filesystem::remove(gone);
  CGetDirDialog chooser;
  EXPECT_EQ(Run(chooser, "C:\\no\\such\\",
                [](DialogDriver& user) {
                  EXPECT_EQ(user.controls().Text(id::kPathEdit), "");
                  EXPECT_TRUE(user.controls().Items(id::kDirList).empty());
                  user.Click(ui::kOkButton);
                }),
            DialogResult::kOk);
  EXPECT_EQ(chooser.m_path, "");
}

TEST_F(GetDirDialogTest, DoubleClicksMoveThroughFoldersInUpperCase) {
  // Folder names with lower-case letters and characters beyond ASCII: 表 has the second byte
  // 0x5C, ゾ 0x5D (the closing bracket), ヂ 0x61 (a lower-case a), and é is not in code page
  // 932, so it is listed as '?'.
  struct Named {
    std::string host_name;
    std::string item;
  };
  const std::vector<Named> named = {
      {"Mixed表", Sjis("[Mixed表]")},
      {"ヂゾdir", Sjis("[ヂゾdir]")},
      {"café", "[caf?]"},
  };
  for (const Named& folder : named) {
    files.Folder("work/" + folder.host_name);
    files.WriteFile("work/" + folder.host_name + "/inside.txt", "");
  }

  struct Case {
    std::string start;
    int list;
    std::string item;
    std::string path;
    Items files;  // proves that the path names the real folder
  };
  std::vector<Case> cases = {
      {sub, id::kDirList, "[..]", UpperCased(work), {"work.txt"}},
      {work, id::kDirList, "[sub]", UpperCased(sub), {"sub.txt"}},
      {UpperCased(work), id::kDirList, "[..]", UpperCased(root), {}},
      // The drive of the path itself: nothing but a refresh, the path keeps its letter case.
      {work, id::kDriveList, "[-c-]", work, {"work.txt"}},
      // A relative path is anchored when the dialog opens: the drive is the path's own.
      {"..\\work\\", id::kDriveList, "[-c-]", work, {"work.txt"}},
  };
  for (const Named& folder : named) {
    const std::string name = folder.item.substr(1, folder.item.size() - 2);
    cases.push_back(
        {work, id::kDirList, folder.item, UpperCased(work + name + "\\"), {"inside.txt"}});
  }
  for (const Case& c : cases) {
    CGetDirDialog chooser;
    Run(chooser, c.start, [&c](DialogDriver& user) {
      DoubleClickItem(user, c.list, c.item);
      EXPECT_EQ(user.controls().Text(id::kPathEdit), c.path) << c.item;
      EXPECT_EQ(user.controls().Items(id::kFileList), c.files) << c.item;
      user.Click(ui::kOkButton);
    });
    EXPECT_EQ(chooser.m_path, c.path) << c.start << " " << c.item;
  }
}

TEST_F(GetDirDialogTest, DriveDoubleClickRefreshesTheLists) {
  CGetDirDialog chooser;
  Run(chooser, work, [this](DialogDriver& user) {
    files.WriteFile("work/later.txt", "");
    files.Folder("work/later");
    DoubleClickItem(user, id::kDriveList, "[-c-]");
    EXPECT_EQ(user.controls().Text(id::kPathEdit), work);
    EXPECT_EQ(user.controls().Items(id::kDirList), (Items{"[..]", "[later]", "[sub]"}));
    EXPECT_EQ(user.controls().Items(id::kFileList), (Items{"later.txt", "work.txt"}));
    EXPECT_EQ(user.controls().Items(id::kDriveList), Items{"[-c-]"});
  });
}

TEST_F(GetDirDialogTest, TheEditBoxIsTheResultAndCancelKeepsThePath) {
  CGetDirDialog typed;
  EXPECT_EQ(Run(typed, work,
                [](DialogDriver& user) {
                  DoubleClickItem(user, id::kDirList, "[sub]");
                  user.Type(id::kPathEdit, "C:\\TYPED\\");
                  user.Click(ui::kOkButton);
                }),
            DialogResult::kOk);
  EXPECT_EQ(typed.m_path, "C:\\TYPED\\");

  // What is typed becomes the directory a build can use; another drive is refused and the
  // dialog stays open.
  CGetDirDialog host_form;
  EXPECT_EQ(Run(host_form, work,
                [](DialogDriver& user) {
                  user.Type(id::kPathEdit, "D:\\idx");
                  user.Click(ui::kOkButton);
                  EXPECT_TRUE(user.is_open());
                  EXPECT_EQ(user.controls().focus(), id::kPathEdit);
                  user.Type(id::kPathEdit, "/home/me/idx/je");
                  user.Click(ui::kOkButton);
                }),
            DialogResult::kOk);
  EXPECT_EQ(host_form.m_path, "C:\\home\\me\\idx\\je\\");
  EXPECT_EQ(ui.messages().back().text, Sjis("ドライブ D: はありません(C: がルートです): D:\\idx"));

  CGetDirDialog cancelled;
  EXPECT_EQ(Run(cancelled, work,
                [](DialogDriver& user) {
                  user.Type(id::kPathEdit, "C:\\TYPED\\");
                  user.Click(ui::kCancelButton);
                }),
            DialogResult::kCancel);
  EXPECT_EQ(cancelled.m_path, work);
  // The current directory is never changed by the chooser.
  EXPECT_EQ(platform::CurrentDirectoryPrefix(), cwd);
}

TEST_F(GetDirDialogTest, ItsControlsAreInItsTemplate) {
  const DialogTemplate& layout = FindDialogTemplate(CGetDirDialog().template_id());
  EXPECT_EQ(layout.Find(id::kPathEdit)->kind, ControlKind::kEdit);
  for (int list : {id::kDriveList, id::kDirList, id::kFileList}) {
    ASSERT_NE(layout.Find(list), nullptr) << list;
    EXPECT_EQ(layout.Find(list)->kind, ControlKind::kListBox) << list;
  }
}

TEST(CentredOnScreenTest, PlacesTheWindowInTheMiddleRoundingHalvesTowardZero) {
  struct Case {
    PixelRect window;
    int screen_width, screen_height;
    PixelRect placed;
  };
  const std::vector<Case> cases = {
      {{10, 20, 400, 300}, 1920, 1080, {760, 390, 400, 300}},
      {{0, 0, 401, 301}, 1920, 1080, {759, 389, 401, 301}},      // 759.5 and 389.5
      {{0, 0, 2001, 1201}, 1920, 1080, {-40, -60, 2001, 1201}},  // -40.5 and -60.5
      {{5, 5, 1920, 1080}, 1920, 1080, {0, 0, 1920, 1080}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredOnScreen(c.window, c.screen_width, c.screen_height), c.placed)
        << c.window.width << "x" << c.window.height;
  }
}

}  // namespace
}  // namespace shell

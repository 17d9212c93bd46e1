#ifndef INDEXER_SHELL_CONTROL_IDS_H_
#define INDEXER_SHELL_CONTROL_IDS_H_

#include <array>

#include "ui/progress_window.h"

namespace shell {

// The numbers of the program's dialog templates and of their controls, each written here once
// under one name: the templates (dialog_templates.cpp), the dialogs' logic and their tests name
// them from here. Every dialog's OK and Cancel buttons are ui::kOkButton (1) and
// ui::kCancelButton (2); labels that nothing addresses are kStaticControl (dialog_template.h).
// The progress window's controls belong to the user-interface model (ui/progress_window.h),
// since every user interface draws that window.

namespace dialog_id {
inline constexpr int kAbout = 100;                                  // CAboutDlg
inline constexpr int kDictionarySelection = 101;                    // CFengDicDlg
inline constexpr int kStartupWarning = 102;                         // CShareDlg
inline constexpr int kTestSearch = 103;                             // CTestDlg
inline constexpr int kProgress = ui::progress_window::kTemplateId;  // CProcessDlg, 104
inline constexpr int kFileSelection = 107;                          // CJapEngDlg
inline constexpr int kDirectoryChooser = 108;                       // CGetDirDialog
inline constexpr int kSearch = 109;                                 // CSearchDlg
}  // namespace dialog_id

namespace control {

// The dictionary selection of the English-Japanese build (CFengDicDlg): a box for each
// dictionary family with a button "参照" that browses for its file, and the two directories,
// each with a button "参照" that chooses one.
namespace dictionary_selection {
inline constexpr int kFileNamesEdit = 101;  // "ﾌｧｲﾙ名(一般)", the general vocabulary
inline constexpr int kTechEdit = 128;       // "ﾌｧｲﾙ名(専門)", technical terms
inline constexpr int kProperEdit = 130;     // "固有名詞", proper nouns
inline constexpr int kRyakuEdit = 131;      // "略語", abbreviations
inline constexpr int kHoiEdit = 124;        // "ﾌｧｲﾙ名(補遺)", the supplement
inline constexpr int kBilingEdit = 125;  // "ﾌｧｲﾙ名(ﾊﾞｲﾘﾝｶﾞﾙｺｰﾊﾟｽ)", the bilingual corpus
inline constexpr int kDirectoryEdit = 102;  // "辞書の存在するﾃﾞｨﾚｸﾄﾘ"
inline constexpr int kIndexDirEdit = 105;  // "ｲﾝﾃﾞｯｸｽﾌｧｲﾙ作成ﾃﾞｨﾚｸﾄﾘ"
// The file browse buttons, beside the boxes of the same family.
inline constexpr int kBrowseFileNames = 103;
inline constexpr int kBrowseTech = 129;
inline constexpr int kBrowseProper = 132;
inline constexpr int kBrowseRyaku = 133;
inline constexpr int kBrowseHoi = 134;
inline constexpr int kBrowseBiling = 135;
// The directory buttons.
inline constexpr int kChooseDirectory = 127;       // beside the dictionary directory box
inline constexpr int kChooseIndexDirectory = 126;  // beside the index directory box
}  // namespace dictionary_selection

// The test search (CTestDlg).
namespace test_search {
inline constexpr int kKeywordEdit = 104;   // "キーワード"
inline constexpr int kTagFormCheck = 136;  // "タグ形式で出力"
}  // namespace test_search

// The file selection of the Japanese-English and generic builds (CJapEngDlg).
namespace file_selection {
inline constexpr int kModeLabel = 140;        // "和英モードです" or "汎用モードです"
inline constexpr int kFileNameEdit = 101;     // "ﾌｧｲﾙ名"
inline constexpr int kDirNameEdit = 138;      // "ﾃﾞｨﾚｸﾄﾘ名"
inline constexpr int kIndexDirEdit = 139;     // "ｲﾝﾃﾞｯｸｽ作成ﾃﾞｨﾚｸﾄﾘ"
inline constexpr int kChooseDirectory = 126;  // "参照" beside the directory box
inline constexpr int kChooseIndexDirectory = 150;  // "参照" beside the index directory box
}  // namespace file_selection

// The directory chooser (CGetDirDialog).
namespace directory_chooser {
inline constexpr int kPathEdit = 141;   // "選択されたﾃﾞｨﾚｸﾄﾘ"
inline constexpr int kDriveList = 142;  // "ﾄﾞﾗｲﾌﾞ"
inline constexpr int kDirList = 102;    // "ﾃﾞｨﾚｸﾄﾘ"
inline constexpr int kFileList = 144;   // "ﾌｧｲﾙ名一覧(参照)"
}  // namespace directory_chooser

// The search (CSearchDlg).
namespace search {
inline constexpr int kKeywordEdit = 160;  // keywords and patterns, separated by spaces
// "項目の種類": a check box for each kind of entry, in the order of query::kEntryTypeNames.
inline constexpr std::array<int, 4> kEntryTypeChecks = {161, 162, 163, 164};
inline constexpr int kTagFormCheck = 165;  // "タグ形式で出力"
}  // namespace search

}  // namespace control
}  // namespace shell

#endif  // INDEXER_SHELL_CONTROL_IDS_H_

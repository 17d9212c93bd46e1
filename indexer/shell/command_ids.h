#ifndef INDEXER_SHELL_COMMAND_IDS_H_
#define INDEXER_SHELL_COMMAND_IDS_H_

namespace shell {

// The command numbers of the menu and the accelerators. The program's own commands are 32768
// and up; the rest are the numbers the system gives its standard file, edit, window and help
// commands.
namespace command {

inline constexpr int kBuildEnglishJapanese = 32768;  // "英和/ﾊﾞｲﾘﾝｶﾞﾙ"
inline constexpr int kTestSearch = 32769;            // "動作試験"
inline constexpr int kMerge = 32771;                 // "INDEX統合"
inline constexpr int kDump = 32772;                  // "ﾃｷｽﾄｲﾝﾃﾞｯｸｽ"
inline constexpr int kWordList = 32773;              // "単語ﾘｽﾄ"
inline constexpr int kBuildJapaneseEnglish = 32774;  // "和英"
inline constexpr int kBuildGeneric = 32775;          // "汎用"
inline constexpr int kSearch = 32776;                // "検索"

inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
// The first of the recent-file entries; the n-th entry (0-based) is kRecentFile + n.
inline constexpr int kRecentFile = 57616;
inline constexpr int kRecentFileCount = 4;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;

}  // namespace command
}  // namespace shell

#endif  // INDEXER_SHELL_COMMAND_IDS_H_

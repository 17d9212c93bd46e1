/*
 * Builds the stop message for a command from two profile values, the current index directory and
 * the English-Japanese index directory, and picks the text by command id.
 */
#include "shell/interruption_message.h"

#include "building/profile_keys.h"
#include "shell/command_ids.h"
#include "shell/file_error_text.h"
#include "ui/ui_text.h"

namespace shell {

std::string InterruptionMessage(int command, platform::Profile& application_profile) {
  using ui::Cp932Text;
  const std::string current =
      building::ReadString(application_profile, building::profile_keys::kCurrentIndexDir);
  const std::string merged =
      building::ReadString(application_profile, building::profile_keys::kFengIndexDir);
  switch (command) {
    case command::kBuildEnglishJapanese:
    case command::kBuildJapaneseEnglish:
    case command::kBuildGeneric: {
      std::string text =
          Cp932Text("インデックスの作成を中止しました。インデックスは完成していません。\n") +
          HostFormOf(current) + Cp932Text(" にもう一度インデックスを作成してください。");
      // The merge hint is added only when the current directory is non-empty and equals the merged
      // one.
      if (!current.empty() && current == merged) {
        text += Cp932Text(
            "または「INDEX統合」で、それまでに読み込んだファイルの部分インデックス"
            "ファイルだけを統合することもできます。");
      }
      return text;
    }
    case command::kMerge:
      return Cp932Text("統合を中止しました。部分インデックスファイルは ") + HostFormOf(merged) +
             Cp932Text(" に残っています。もう一度「INDEX統合」を実行してください。");
    case command::kWordList:
      return Cp932Text(
          "単語リストの作成を中止しました。単語リストは書き込まれていません。"
          "もう一度「単語ﾘｽﾄ」を実行してください。");
    // Any other command, such as the dump or the searches, gets the plain stop message.
    default:
      return Cp932Text("中止しました。");
  }
}

}  // namespace shell

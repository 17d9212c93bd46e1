/*
 * Turns a BuildReport into the one message shown after a build, or into nothing when there is
 * nothing to report. BuildOutcomeMessage gathers paragraphs in a fixed order: a failure first,
 * then unopened sources, files beyond the limit, names that differ only in case, names with a
 * backslash, unregistrable paths, and partial files of an earlier build that were merged. Each
 * list paragraph goes through Listed, which caps how many items it names, and paragraphs are
 * joined by an empty line. FailureText picks one sentence per BuildFailure kind and always ends
 * with the same line, that no index was made and the previous one stays in use.
 */
#include "shell/build_outcome_message.h"

#include <vector>

#include "platform/windows_path.h"
#include "shell/file_error_text.h"
#include "ui/ui_text.h"

namespace shell {
namespace {

using ui::Cp932Text;

// Upper bound on the items named per paragraph; any items past it are only counted.
constexpr std::size_t kNamedFiles = 10;

// A heading and one line per item, at most kNamedFiles of them.
std::string Listed(std::string_view heading, const std::vector<std::string>& items) {
  std::string text(heading);
  // Each item goes on its own line under the heading, and the loop stops at the cap. For example,
  // 12 items give lines for items 0 through 9.
  for (std::size_t i = 0; i < items.size() && i < kNamedFiles; ++i) text += "\n" + items[i];
  // Only when there are more items than the cap does a count line follow; with 12 items it carries
  // 12 - 10 = 2. With no items, the heading stands alone.
  if (items.size() > kNamedFiles) {
    text += Cp932Text("\nほか ") + std::to_string(items.size() - kNamedFiles) + Cp932Text(" 件");
  }
  return text;
}

// Dereferences report.failure without checking it, so it may be called only when a failure is
// present; BuildOutcomeMessage calls it only then.
std::string FailureText(const BuildReport& report) {
  using Kind = BuildFailure::Kind;
  const BuildFailure& failure = *report.failure;
  std::string text;
  switch (failure.kind) {
    case Kind::kMissingDirectory:
      text = Cp932Text("辞書のディレクトリ ") + HostFormOf(failure.directory) +
             Cp932Text(" がありません。");
      break;
    case Kind::kUnreadableDirectory:
      text = Cp932Text("辞書のディレクトリ ") + HostFormOf(failure.directory) +
             Cp932Text(" を読み込めません: ") + ReasonText(failure.error_number, "read") +
             Cp932Text("。");
      break;
    case Kind::kNoMatchingFile: {
      std::string names;
      // Every pattern's base name is bracketed, with a separator put only between names, not
      // before the first.
      for (const std::string& pattern : report.patterns) {
        if (!names.empty()) names += Cp932Text("、");
        names += Cp932Text("「") + std::string(platform::BaseNameOf(pattern)) + Cp932Text("」");
      }
      // The directory shown comes from the first pattern alone. With no patterns, both the
      // directory and the names are empty.
      const std::string directory =
          report.patterns.empty() ? std::string()
                                  : std::string(platform::DirectoryPartOf(report.patterns[0]));
      text = HostFormOf(directory) + Cp932Text(" には ") + names +
             Cp932Text(" に一致するファイルがありません。");
      break;
    }
    case Kind::kNothingScanned:
      text = Cp932Text("読み込めたファイルがなかったため、インデックスを作成できませんでした。");
      break;
    case Kind::kNoIndexDirectory:
      text = Cp932Text(
          "インデックス作成ディレクトリが指定されていないため、部分インデックスファイルを"
          "統合できませんでした(現在のディレクトリに残っています)。");
      break;
    case Kind::kNothingIndexed:
      text = Cp932Text("どのファイルからも単語が見つからなかったため、") +
             HostFormOf(failure.directory) + Cp932Text(" にインデックスを作成できませんでした。");
      break;
  }
  // Every kind gets the same closing line, so the user learns that searches still use the earlier
  // index.
  return text +
         Cp932Text("\nインデックスは作成されていません。検索には以前のインデックスが使われます。");
}

}  // namespace

std::optional<std::string> BuildOutcomeMessage(const BuildReport& report) {
  std::vector<std::string> paragraphs;
  // The failure paragraph is pushed first, so it heads the message whatever else the report lists.
  if (report.failure) paragraphs.push_back(FailureText(report));
  if (!report.unopened_sources.empty()) {
    std::vector<std::string> files;
    for (const BuildReport::UnopenedSource& source : report.unopened_sources) {
      files.push_back(HostFormOf(source.path) + " (" + ReasonText(source.error_number, "open") +
                      ")");
    }
    paragraphs.push_back(Listed(
        Cp932Text("次のファイルは読み込めなかったため、インデックスに入っていません:"), files));
  }
  if (!report.beyond_limit.empty()) {
    std::vector<std::string> files;
    for (const std::string& path : report.beyond_limit) files.push_back(HostFormOf(path));
    paragraphs.push_back(Listed(Cp932Text("1 回に索引にできるのは ") +
                                    std::to_string(kMaxSourceFiles) +
                                    Cp932Text(" ファイルまでです。次のファイルはインデックスに"
                                              "入っていません:"),
                                files));
  }
  if (!report.same_upper_case_names.empty()) {
    std::vector<std::string> pairs;
    for (const auto& [first, second] : report.same_upper_case_names) {
      pairs.push_back(HostFormOf(first) + Cp932Text(" と ") + HostFormOf(second));
    }
    paragraphs.push_back(Listed(Cp932Text("次のファイル名は大文字と小文字だけが違い、どちらか"
                                          "一方に決められないため、どちらもインデックスに"
                                          "入っていません:"),
                                pairs));
  }
  if (!report.names_with_backslash.empty()) {
    // As the program names them: in host form the backslash would read as a separator.
    const std::vector<std::string>& files = report.names_with_backslash;
    paragraphs.push_back(Listed(
        Cp932Text("次のファイルは名前に \\ を含むため、インデックスに入っていません:"), files));
  }
  if (!report.unregistrable_paths.empty()) {
    std::vector<std::string> files;
    for (const BuildReport::UnregistrablePath& refused : report.unregistrable_paths) {
      files.push_back(HostFormOf(refused.path));
    }
    paragraphs.push_back(Listed(Cp932Text("次のファイルはパスが長すぎるか、名前に改行や末尾の"
                                          "空白を含み、設定ファイルに登録できないため、"
                                          "インデックスに入っていません:"),
                                files));
  }
  if (!report.earlier_partial_files.empty()) {
    std::vector<std::string> files;
    for (const std::string& path : report.earlier_partial_files) files.push_back(HostFormOf(path));
    paragraphs.push_back(Listed(Cp932Text("途中で終わった以前のインデックス作成が残した次の部分"
                                          "インデックスファイルも、このインデックスに統合し"
                                          "ました:"),
                                files));
  }
  // A report with none of these lists and no failure gives no message. An example is the finished,
  // consolidated report that the tests start from.
  if (paragraphs.empty()) return std::nullopt;
  std::string message;
  for (const std::string& paragraph : paragraphs) {
    // The separator goes only between paragraphs, so a single paragraph is returned with no blank
    // line.
    if (!message.empty()) message += "\n\n";
    message += paragraph;
  }
  return message;
}

}  // namespace shell

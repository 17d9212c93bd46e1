#include "shell/test_search.h"

#include <cstring>
#include <optional>

#include "building/profile_keys.h"
#include "platform/scope_exit.h"
#include "shell/busy_flag.h"
#include "store/letter_bucket.h"
#include "zentu/zentu.h"

namespace shell {

std::string TestSearchIndexPath(std::string_view index_directory, std::string_view keyword) {
  // The first byte of an empty keyword is its terminating NUL.
  const auto first = static_cast<unsigned char>(keyword.empty() ? '\0' : keyword[0]);
  const std::optional<int> bucket = store::SearchBucketOf(first);
  if (!bucket) return {};
  return std::string(index_directory) + store::LetterIndexFileName(*bucket);
}

std::optional<query::UnreadSource> RunTestSearch(CommandContext& context,
                                                 std::string_view keyword) {
  if (!context.IsCommandEnabled()) return std::nullopt;
  const std::string index_directory = building::ReadString(
      context.application_profile(), building::profile_keys::kCurrentIndexDir);
  const std::string index_path = TestSearchIndexPath(index_directory, keyword);
  if (index_path.empty()) return std::nullopt;

  ScopedBusyFlag busy(context.busy_flag());
  CIndexerDoc& document = context.document();
  document.lines().ClearLines();
  // The view shows the new text whatever became of the search: an index file that is missing
  // or of another version, a word not found, a file error.
  const platform::ScopeExit redraw([&document] { document.UpdateAllViews(); });
  std::string folded(keyword);
  folded.resize(std::strlen(folded.c_str()));  // the keyword is a C string to the lookup
  _mbstrlwr(folded.data());
  std::optional<query::UnreadSource> unread = document.SearchIndexFile(folded, index_path);
  context.ui().Beep();
  return unread;
}

}  // namespace shell

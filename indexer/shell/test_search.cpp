#include "shell/test_search.h"

#include <cstring>
#include <optional>

#include "building/profile_keys.h"
#include "shell/busy_flag.h"
#include "shell/index_directory_lock.h"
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
  if (TestSearchIndexPath("", keyword).empty()) return std::nullopt;

  ScopedBusyFlag busy(context.busy_flag());
  // Another process may be writing the index or its source table: the search waits for it
  // (index_directory_lock.h), so that it reads the index as it was before or as it is after.
  SearchLocks locks(context.application_profile());
  const std::string index_directory = building::ReadString(
      context.application_profile(), building::profile_keys::kCurrentIndexDir);
  locks.Add(index_directory);
  const std::string index_path = TestSearchIndexPath(index_directory, keyword);
  CIndexerDoc& document = context.document();
  document.lines().ClearLines();
  std::string folded(keyword);
  folded.resize(std::strlen(folded.c_str()));  // the keyword is a C string to the lookup
  _mbstrlwr(folded.data());
  std::optional<query::UnreadSource> unread = document.SearchIndexFile(folded, index_path);
  context.ui().Beep();
  return unread;
}

}  // namespace shell

#include "shell/test_search.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/directory_listing.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/scope_exit.h"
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

std::optional<std::string> IndexDirectoryProblem(std::string_view index_directory) {
  const int directory_error = platform::DirectoryReadError(index_directory);
  if (directory_error == 0) return std::nullopt;
  const std::string named = index_directory.empty() ? std::string("(the current directory)")
                                                    : std::string(index_directory);
  if (directory_error == ENOENT || directory_error == ENOTDIR) {
    return "the index directory " + named + " does not exist";
  }
  return "cannot read the index directory " + named + ": " + std::strerror(directory_error);
}

namespace {

// Why the letter index file `index_path` of `index_directory` cannot be read, or nothing when
// it can be opened or simply does not exist in a readable directory.
std::optional<std::string> WhyUnreadable(const std::string& index_directory,
                                         const std::string& index_path) {
  if (platform::File::TryOpenForReading(index_path)) return std::nullopt;
  const int error = errno;
  if (std::optional<std::string> problem = IndexDirectoryProblem(index_directory)) return problem;
  if (error == ENOENT) return std::nullopt;  // the word's bucket has no word: not found
  return platform::FileError(index_path, "open", error).what();
}

}  // namespace

TestSearchResult RunTestSearch(CommandContext& context, std::string_view keyword) {
  if (!context.IsCommandEnabled()) return {};
  if (TestSearchIndexPath("", keyword).empty()) return {};

  ScopedBusyFlag busy(context.busy_flag());
  // Another process may be writing the index or its source table: the search waits for it
  // (index_directory_lock.h), so that it reads the index as it was before or as it is after.
  const SearchLocks locks(context.application_profile());
  const std::string& index_directory = locks.index_directory();
  const std::string index_path = TestSearchIndexPath(index_directory, keyword);
  CIndexerDoc& document = context.document();
  document.BeginSearchResult();
  // The view shows the new text whatever became of the search: an index file that is missing
  // or of another version, a word not found, a file error.
  const platform::ScopeExit redraw([&document] { document.UpdateAllViews(); });
  std::string folded(keyword);
  folded.resize(std::strlen(folded.c_str()));  // the keyword is a C string to the lookup
  _mbstrlwr(folded.data());
  TestSearchResult result;
  result.unread = document.SearchIndexFile(folded, index_path);
  if (document.lines().GetCount() == 0) {
    result.unreadable_index = WhyUnreadable(index_directory, index_path);
  }
  context.ui().Beep();
  return result;
}

}  // namespace shell

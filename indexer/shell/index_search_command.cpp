/*
 * Splits a code page 932 search field into keywords, builds the too-many-words message, and runs
 * the search command. RunIndexSearch holds the busy flag and the reader locks for its whole run.
 * It matches each keyword in turn through one query::IndexSearch and stops at the first keyword
 * that matches too many words or meets an unsupported letter file. With kLines it lists the
 * combined hits into the document.
 */
#include "shell/index_search_command.h"

#include <optional>

#include "platform/code_page.h"
#include "platform/scope_exit.h"
#include "platform/shift_jis.h"
#include "shell/busy_flag.h"
#include "shell/index_directory_lock.h"
#include "shell/test_search.h"

namespace shell {
namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";

}  // namespace

std::vector<std::string> SplitKeywords(std::string_view field) {
  std::vector<std::string> keywords;
  std::string keyword;
  for (std::size_t at = 0; at < field.size();) {
    // Stepping by whole characters keeps a trail byte from being taken for white space or for half
    // of a full-width space.
    const std::size_t length = platform::CharacterLengthAt(field, at);
    const std::string_view character = field.substr(at, length);
    // The full-width space is compared as a whole character, so in 0x81 0x81 0x40 the 0x40 trails
    // the first character and splits nothing.
    if ((length == 1 && platform::IsWhiteSpace(character[0])) || character == kFullWidthSpace) {
      // A run of separators pushes no empty keyword; clear() makes the moved-from string reusable.
      if (!keyword.empty()) keywords.push_back(std::move(keyword));
      keyword.clear();
    } else {
      keyword.append(character);
    }
    at += length;
  }
  if (!keyword.empty()) keywords.push_back(std::move(keyword));
  return keywords;
}

std::string TooManyWordsMessage(std::string_view keyword, std::size_t matched, std::size_t limit) {
  return std::string(keyword) +
         platform::Utf8ToCp932(" に一致する単語が多すぎます (" + std::to_string(matched) +
                               " 語、上限 " + std::to_string(limit) +
                               " 語)。もっと絞り込んだキーワードにしてください。");
}

SearchOutcome RunIndexSearch(CommandContext& context, const SearchRequest& request) {
  SearchOutcome outcome;
  if (!context.IsCommandEnabled() || request.keywords.empty()) return outcome;
  outcome.ran = true;

  ScopedBusyFlag busy(context.busy_flag());
  // As the test search: the index as it was before a writer began, or as it is after.
  const SearchLocks locks(context.application_profile());
  const std::string& index_directory = locks.index_directory();

  const bool lines = request.output == SearchRequest::Output::kLines;
  CIndexerDoc& document = context.document();
  // The redraw guard is set up after the text is cleared, so every later return, including a
  // thrown error, still redraws the emptied or filled view.
  if (lines) document.BeginSearchResult();
  // The view shows the new text whatever became of the search.
  const platform::ScopeExit redraw([&document, lines] {
    if (lines) document.UpdateAllViews();
  });
  outcome.unreadable_index = IndexDirectoryProblem(index_directory);
  if (outcome.unreadable_index) return outcome;

  query::IndexSearch search(index_directory, request.types, request.max_words);
  for (const std::string& keyword : request.keywords) {
    const query::WordPattern pattern(keyword);
    query::IndexSearch::Found found = request.output == SearchRequest::Output::kWords
                                          ? search.MatchWords(pattern)
                                          : search.Find(pattern);
    // Overwritten for each keyword, so the last keyword looked up decides it.
    outcome.word_list_problem = search.word_list_problem();
    if (found.too_many_words != 0) {
      outcome.too_many_words_keyword = keyword;
      outcome.too_many_words = found.too_many_words;
      // No partial per-keyword results are returned.
      outcome.words.clear();
      return outcome;
    }
    if (found.unsupported_index_file) {
      outcome.unsupported_index_file = true;
      outcome.words.clear();
      context.ui().ShowMessage(UnsupportedIndexFormatMessage(), ui::MessageIcon::kWarning);
      if (lines) context.ui().Beep();
      return outcome;
    }
    outcome.words.push_back(std::move(found.words));
  }
  if (request.output == SearchRequest::Output::kWords) return outcome;
  // One keyword's counts are just its words' occurrences; several keywords need the intersection
  // even for kCounts.
  if (outcome.words.size() == 1) {
    // The counts of one keyword are those of its words.
    if (!lines) return outcome;
    outcome.hits = query::HitsOfOneKeyword(outcome.words[0]);
  } else {
    outcome.hits = query::HitsOfAllKeywords(outcome.words);
    if (!lines) return outcome;
  }
  outcome.unread = document.ListHits(outcome.hits, request.tag_form);
  // When listing stops at an unreadable source, hits are cut to the lines made: three hits with
  // the third file gone leave two lines and two hits.
  if (outcome.unread) outcome.hits.resize(document.lines().GetCount());
  context.ui().Beep();
  return outcome;
}

}  // namespace shell

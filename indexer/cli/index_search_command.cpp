/*
 * Turns the command line's keywords into a search request, runs the index search, and writes the
 * outcome to stdout in one of four shapes: the matched words, counts, one JSON object per result
 * line, or the plain result lines. Keywords are converted from UTF-8 to code page 932 and split at
 * white space before the search. Refusals, an unreadable index and a word-list warning are settled
 * before anything is written. OutputText buffers the text and converts it to UTF-8 unless --raw. A
 * listing that stopped at an unreadable source still writes the lines it found, then fails.
 */
#include "cli/index_search_command.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "building/source_file_registry.h"
#include "cli/argument_text.h"
#include "cli/json_text.h"
#include "cli/search_command.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "query/keyword_checks.h"
#include "shell/index_search_command.h"

namespace cli {
namespace {

using Output = shell::SearchRequest::Output;

// Text for stdout through one buffer: lines end in LF, or in CR LF with code page 932 bytes
// as they are (`raw`); otherwise code page 932 text is converted to UTF-8.
class OutputText {
 public:
  // Text builds up in buffer_ and is written when a line ends past kChunk and in Finish, so Finish
  // must be called once at the end or the last part is lost; ok_ only ever turns from true to
  // false.
  OutputText(std::FILE* out, bool raw) : out_(out), raw_(raw) {}

  // Program text (code page 932) as the output's text.
  void Text(std::string_view cp932) {
    // Raw output keeps the program's bytes unchanged; otherwise every piece is converted on its
    // own.
    if (raw_) {
      buffer_.append(cp932);
    } else {
      buffer_ += platform::Cp932ToUtf8(cp932);
    }
  }
  void Plain(std::string_view ascii) { buffer_.append(ascii); }
  // Program text as a JSON string.
  void Json(std::string_view cp932) { AppendJsonString(buffer_, platform::Cp932ToUtf8(cp932)); }
  // A host path is already in the host's form, so it is escaped without any code page conversion.
  void JsonHost(std::string_view host_text) { AppendJsonString(buffer_, host_text); }
  void EndLine() {
    buffer_ += raw_ ? "\r\n" : "\n";
    // Flushing only at line ends means a chunk never splits a line.
    if (buffer_.size() >= kChunk) Write();
  }
  // False when the output could not be written.
  bool Finish() {
    Write();
    // The fflush result counts too, so an error that stdio held back still fails the output.
    return ok_ && std::fflush(out_) == 0;
  }

 private:
  // 256 << 10 = 262144 bytes.
  static constexpr std::size_t kChunk = std::size_t{256} << 10;
  void Write() {
    // A short write marks the output failed, but the buffer is cleared either way and later chunks
    // are still written.
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
      ok_ = false;
    }
    buffer_.clear();
  }

  std::FILE* out_;
  bool raw_;
  std::string buffer_;
  bool ok_ = true;
};

// Only one trailing LF is removed; a CR before it stays in the text.
std::string_view WithoutLineFeed(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

// The words of --list-words.
void WriteWords(const std::vector<std::string>& keywords, const shell::SearchOutcome& outcome,
                bool json, OutputText& text) {
  // outcome.words holds one list per keyword, in the order of `keywords`, so the same index names
  // the keyword in JSON.
  for (std::size_t keyword = 0; keyword < outcome.words.size(); ++keyword) {
    for (const query::MatchedWord& word : outcome.words[keyword]) {
      if (json) {
        text.Plain("{\"keyword\":");
        text.Json(keywords[keyword]);
        text.Plain(",\"word\":");
        text.Json(word.word);
        text.Plain("}");
      } else {
        text.Text(word.word);
      }
      text.EndLine();
    }
  }
}

// The counts of --count.
void WriteCounts(const std::vector<std::string>& keywords, const shell::SearchOutcome& outcome,
                 bool json, OutputText& text) {
  // With one keyword there is one line per matched word with that word's own number of lines, e.g.
  // "pi*" gives "pie" 1 and "pi" 1.
  if (outcome.words.size() == 1) {
    for (const query::MatchedWord& word : outcome.words[0]) {
      const std::string lines = std::to_string(word.occurrences.size());
      if (json) {
        text.Plain("{\"word\":");
        text.Json(word.word);
        text.Plain(",\"lines\":" + lines + "}");
      } else {
        text.Text(word.word);
        text.Plain("\t" + lines);
      }
      text.EndLine();
    }
    return;
  }
  // With several keywords a single line counts the hits, the lines holding all of them, e.g.
  // "apple" and "り*" give "apple り*\t1".
  const std::string lines = std::to_string(outcome.hits.size());
  if (json) {
    text.Plain("{\"words\":[");
    for (std::size_t i = 0; i < keywords.size(); ++i) {
      if (i != 0) text.Plain(",");
      text.Json(keywords[i]);
    }
    text.Plain("],\"lines\":" + lines + "}");
  } else {
    for (std::size_t i = 0; i < keywords.size(); ++i) {
      if (i != 0) text.Plain(" ");
      text.Text(keywords[i]);
    }
    text.Plain("\t" + lines);
  }
  text.EndLine();
}

// One JSON object per result line (line i of `lines` is hit i's, in plain form).
void WriteJsonLines(const shell::SearchOutcome& outcome, const query::CExStringList& lines,
                    platform::Profile& profile, OutputText& text) {
  platform::ScopedHostPathMemory host_path_memory;
  // The source path is looked up only when the file ID changes between consecutive hits; index ==
  // 1 forces a lookup for the first hit, so the -1 start value is never compared.
  std::int16_t file_id = -1;
  std::string stored_path;
  std::string host_path;
  std::size_t index = 0;
  for (std::string_view line : lines) {
    // `lines` and outcome.hits run in parallel: line i belongs to hit i.
    const query::SearchHit& hit = outcome.hits[index++];
    if (index == 1 || hit.occurrence.file_id != file_id) {
      file_id = hit.occurrence.file_id;
      stored_path = building::SourceFileRegistry::SourcePathOf(profile, file_id);
      host_path = platform::ResolveHostPath(stored_path);
    }
    text.Plain("{\"word\":");
    // hit.words holds, for each keyword, the position of the matched word in that keyword's list;
    // "word" is always the first keyword's match, and "words" is added only when there are several
    // keywords.
    text.Json(outcome.words[0][hit.words[0]].word);
    if (outcome.words.size() > 1) {
      text.Plain(",\"words\":[");
      for (std::size_t keyword = 0; keyword < hit.words.size(); ++keyword) {
        if (keyword != 0) text.Plain(",");
        text.Json(outcome.words[keyword][hit.words[keyword]].word);
      }
      text.Plain("]");
    }
    text.Plain(",\"path\":");
    text.JsonHost(host_path);
    text.Plain(",\"stored_path\":");
    text.Json(stored_path);
    text.Plain(",\"file_id\":" + std::to_string(hit.occurrence.file_id) +
               ",\"line\":" + std::to_string(hit.occurrence.line_number) +
               ",\"offset\":" + std::to_string(hit.occurrence.offset) +
               ",\"type\":" + std::to_string(hit.occurrence.entry_type) + ",\"text\":");
    text.Json(WithoutLineFeed(line));
    text.Plain("}");
    text.EndLine();
  }
}

std::string WordListProblemText(query::IndexSearch::WordListProblem problem) {
  switch (problem) {
    case query::IndexSearch::WordListProblem::kMissing:
      return "the index has no word list (wordlist.qvx)";
    case query::IndexSearch::WordListProblem::kOlderThanIndex:
      return "the word list (wordlist.qvx) is older than the index";
    case query::IndexSearch::WordListProblem::kDamaged:
      return "the word list (wordlist.qvx) ends inside a word";
  }
  // Reached only for a value outside the three enumerators.
  return "the word list cannot be used";
}

}  // namespace

ExitStatus RunIndexSearchCommand(Session& session, const CommandLine& line, std::FILE* out) {
  shell::SearchRequest request;
  for (const std::string& argument : line.keywords) {
    // A keyword that code page 932 cannot hold is a usage error (exit status 2), reported before
    // anything runs.
    std::variant<std::string, ArgumentError> typed = Cp932Argument(argument, "keyword");
    if (const auto* error = std::get_if<ArgumentError>(&typed)) {
      std::fprintf(stderr, "indexer-cli: %s\n", error->message.c_str());
      return ExitStatus::kUsage;
    }
    // "apple pie" becomes two keywords, so a result line must hold both.
    for (std::string& keyword : shell::SplitKeywords(std::get<std::string>(typed))) {
      request.keywords.push_back(std::move(keyword));
    }
  }
  // Arguments that split into nothing, such as a lone blank, end here with the dialog's message.
  if (request.keywords.empty()) {
    session.ui.ShowMessage(query::EmptyKeywordMessage());
    return ExitStatus::kUsage;
  }
  // Each --type adds a kind; without any, request.types keeps its default. The dereference relies
  // on the parser having refused unknown names.
  for (const std::string& name : line.types) request.types.Keep(*query::EntryTypeNamed(name));
  // The limit is overwritten only when given, so the request's default stays otherwise.
  if (line.max_words) request.max_words = *line.max_words;
  request.tag_form = line.tag;
  // --list-words takes precedence over --count, and lines are the default.
  request.output = line.list_words ? Output::kWords : line.count ? Output::kCounts : Output::kLines;
  // The tag form is saved only for plain or tag line output, as the test search saves it; JSON,
  // counts and word lists leave the profile untouched.
  if (request.output == Output::kLines && !line.json) session.RememberTagForm(line.tag);

  const shell::SearchOutcome outcome = shell::RunIndexSearch(session.context, request);
  // The warning line is already on stderr, so the command only fails.
  if (session.ui.WarningShown()) return ExitStatus::kFailed;  // an unsupported index file
  if (outcome.unreadable_index) {
    session.ui.ReportError(*outcome.unreadable_index);
    return ExitStatus::kFailed;
  }
  if (outcome.too_many_words_keyword) {
    session.ui.ReportError(
        "the pattern '" + *outcome.too_many_words_keyword + "' matches " +
        std::to_string(outcome.too_many_words) + " words, more than " +
        std::to_string(request.max_words) +
        " (--max-words): give a longer pattern, or a larger --max-words (0 for no limit)");
    // Exit status 2: a longer pattern or a larger --max-words is what the user must give.
    return ExitStatus::kUsage;
  }
  // A warning only: the words were still read, from the letter index files.
  if (outcome.word_list_problem) {
    session.ui.ReportWarning(WordListProblemText(*outcome.word_list_problem) +
                             ": the words were read from the letter index files instead; "
                             "'indexer-cli wordlist' writes the word list again");
  }

  OutputText text(out, line.raw);
  bool written = true;
  switch (request.output) {
    case Output::kWords:
      WriteWords(request.keywords, outcome, line.json, text);
      written = text.Finish();
      break;
    case Output::kCounts:
      WriteCounts(request.keywords, outcome, line.json, text);
      written = text.Finish();
      break;
    case Output::kLines:
      if (line.json) {
        WriteJsonLines(outcome, session.document.lines(), session.context.application_profile(),
                       text);
        written = text.Finish();
      } else {
        // Plain and tag lines go straight from the document to `out`, bypassing OutputText.
        written = WriteResultLines(session.document.lines(), line.raw, out);
      }
      break;
  }
  if (!written) {
    session.ui.ReportError("cannot write the results to standard output");
    return ExitStatus::kFailed;
  }
  // Checked last, so the lines found before the stop are already written; an empty path means the
  // profile names no source for that ID.
  if (outcome.unread) {
    const std::string id = std::to_string(outcome.unread->file_id);
    session.ui.ReportError(outcome.unread->path.empty()
                               ? "the listing stopped at file ID " + id +
                                     ", which has no source file in the profile"
                               : "the listing stopped at file ID " + id +
                                     ": cannot open its source file " + outcome.unread->path);
    return ExitStatus::kFailed;
  }
  return ExitStatus::kSuccess;
}

}  // namespace cli

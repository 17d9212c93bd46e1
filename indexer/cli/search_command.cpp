/*
 * Runs the search command-line verb. Anything that is not a test search goes to
 * RunIndexSearchCommand. A test search repeats the dialog's steps in order: the keyword is
 * converted and checked, then accepted, the tag form is recorded, and the search fills the
 * document. After that, the document's lines are written out and any source file the listing
 * stopped at is reported. WriteResultLines batches the lines through one reusable buffer.
 */
#include "cli/search_command.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/argument_text.h"
#include "cli/index_search_command.h"
#include "platform/code_page.h"
#include "query/keyword_checks.h"
#include "shell/test_search.h"

namespace cli {

ExitStatus RunSearchCommand(Session& session, const CommandLine& line, std::FILE* out) {
  if (!line.IsTestSearch()) return RunIndexSearchCommand(session, line, out);
  // The keyword arrives as UTF-8 and comes back either as code page 932 bytes or as an error; an
  // error goes to stderr and gives the usage status.
  std::variant<std::string, ArgumentError> typed = Cp932Argument(line.keywords[0], "keyword");
  if (const auto* error = std::get_if<ArgumentError>(&typed)) {
    std::fprintf(stderr, "indexer-cli: %s\n", error->message.c_str());
    return ExitStatus::kUsage;
  }
  const std::string& field = std::get<std::string>(typed);

  // The check the dialog makes when the field changes.
  const query::KeywordCheck check = query::CheckKeyword(field);
  if (check.problem != query::KeywordProblem::kNone) {
    session.ui.Beep();
    session.ui.ShowMessage(query::KeywordProblemMessage(check.problem));
    return ExitStatus::kUsage;
  }
  // The dialog's OK.
  std::optional<std::string> keyword = query::AcceptKeyword(field);
  if (!keyword) {
    session.ui.ShowMessage(query::EmptyKeywordMessage());
    return ExitStatus::kUsage;
  }
  // The tag form is stored only after the keyword is accepted, so a refused keyword leaves the
  // profile untouched.
  session.RememberTagForm(line.tag);

  const shell::TestSearchResult result = shell::RunTestSearch(session.context, *keyword);
  const std::optional<query::UnreadSource>& unread = result.unread;
  // This is checked before any output, so a run that showed a warning during the search writes no
  // lines.
  if (session.ui.WarningShown()) return ExitStatus::kFailed;
  if (result.unreadable_index) {
    session.ui.ReportError(*result.unreadable_index);
    return ExitStatus::kFailed;
  }
  // The lines go out before the stop is reported, so a script receives everything found before the
  // unread file even though the run fails.
  if (!WriteResultLines(session.document.lines(), line.raw, out)) {
    session.ui.ReportError("cannot write the results to standard output");
    return ExitStatus::kFailed;
  }
  if (unread) {
    // The window shows the lines found before the file; a script must learn that more were due.
    const std::string id = std::to_string(unread->file_id);
    // An empty path means the file ID has no source file in the profile; otherwise the path is
    // named.
    session.ui.ReportError(unread->path.empty()
                               ? "the listing stopped at file ID " + id +
                                     ", which has no source file in the profile"
                               : "the listing stopped at file ID " + id +
                                     ": cannot open its source file " + unread->path);
    return ExitStatus::kFailed;
  }
  return ExitStatus::kSuccess;
}

bool WriteResultLines(const query::CExStringList& lines, bool raw, std::FILE* out) {
  // Lines are converted into one buffer, written whenever the next line might not fit.
  constexpr std::size_t kChunk = std::size_t{256} << 10;
  std::vector<char> chunk;
  std::size_t used = 0;
  auto write = [&] {
    // used is reset even when the write fails, and the callers then return false at once.
    const bool written = std::fwrite(chunk.data(), 1, used, out) == used;
    used = 0;
    return written;
  };
  for (std::string_view bytes : lines) {
    // Any final line feed is dropped, since each branch below adds its own line end.
    if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
    // The room is the line's worst-case converted size plus 2 for CR LF; the UTF-8 branch needs
    // only 1 of those. A 10-byte raw line needs 12.
    const std::size_t room = (raw ? bytes.size() : platform::Utf8RoomForCp932(bytes.size())) + 2;
    if (chunk.size() - used < room) {
      if (used != 0 && !write()) return false;
      // On the first line the buffer is empty, so it grows to max(room, 262144); a line longer
      // than that gets a buffer of its own size. Old contents don't matter here, because used is
      // already 0.
      if (chunk.size() < room) chunk.resize(std::max(room, kChunk));
    }
    char* at = chunk.data() + used;
    if (raw) {
      at = std::copy(bytes.begin(), bytes.end(), at);
      *at++ = '\r';
      *at++ = '\n';
    } else {
      at = platform::Cp932ToUtf8Into(bytes, at);
      *at++ = '\n';
    }
    // used advances by the bytes actually converted, not by the worst-case room.
    used = static_cast<std::size_t>(at - chunk.data());
  }
  if (used != 0 && !write()) return false;
  // Flushing here surfaces errors that stdio held in its own buffer, so they also give false.
  return std::fflush(out) == 0;
}

}  // namespace cli

/*
 * Lists the test search's hits for one keyword. After the reader finds the word, each occurrence's
 * source line is appended through one SourceLines, with a redraw at each new file run and at the
 * end.
 */
#include "query/occurrence_listing.h"

#include <optional>

#include "building/profile_keys.h"
#include "platform/message_pump.h"
#include "store/index_lookup.h"

namespace query {

std::optional<UnreadSource> ListOccurrences(std::string_view keyword,
                                            store::IndexFileReader& reader,
                                            platform::Profile& application_profile, int& tag_form,
                                            query::CExStringList& lines,
                                            const std::function<void()>& update_views) {
  auto redraw = [&update_views] {
    if (update_views) update_views();
  };
  // The tag form is read before the lookup, so tag_form is set even when the word is not found.
  tag_form = building::ReadInt(application_profile, building::profile_keys::kOptionTagForm);
  const bool tagged = tag_form == 1;

  if (!store::FindWord(keyword, reader)) {
    redraw();
    return std::nullopt;
  }

  SourceLines sources(application_profile);
  std::int16_t previous_file_id = -1;
  store::Occurrence occurrence;
  while (reader.NextOccurrence(occurrence)) {
    if (occurrence.offset < 0) break;
    platform::PumpMessages();
    // A file ID of -1 never starts a run. The previous file is closed before a new run opens, so
    // at most one source file is open at a time.
    if (occurrence.file_id >= 0 && occurrence.file_id != previous_file_id) {
      sources.Close();
      redraw();
    }
    // False means the source file could not be read: the lines so far are kept and unread() names
    // that file.
    if (!sources.Append(occurrence, tagged, lines)) break;
    previous_file_id = occurrence.file_id;
  }
  sources.Close();
  redraw();
  return sources.unread();
}

}  // namespace query

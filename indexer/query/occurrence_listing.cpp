#include "query/occurrence_listing.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "building/profile_keys.h"
#include "building/source_file_registry.h"
#include "platform/host_path.h"
#include "platform/message_pump.h"
#include "platform/text_reader.h"
#include "store/index_lookup.h"

namespace query {
namespace {

// The longest source text of one result line, as the system's line reading delivers it.
constexpr std::size_t kMaxLineLength = 7998;

// "(%7d)" of the line number, written into `tag`.
std::string_view LineNumberTag(std::int32_t line_number, char (&tag)[32]) {
  const int length = std::snprintf(tag, sizeof tag, "(%7d)", static_cast<int>(line_number));
  return std::string_view(tag, static_cast<std::size_t>(length));
}

}  // namespace

std::optional<UnreadSource> ListOccurrences(std::string_view keyword,
                                            store::IndexFileReader& reader,
                                            platform::Profile& application_profile, int& tag_form,
                                            query::CExStringList& lines,
                                            const std::function<void()>& update_views) {
  auto redraw = [&update_views] {
    if (update_views) update_views();
  };
  tag_form = building::ReadInt(application_profile, building::profile_keys::kOptionTagForm);
  const bool tagged = tag_form == 1;

  if (!store::FindWord(keyword, reader)) {
    redraw();
    return std::nullopt;
  }

  // The source files are opened one after another under the same few directories.
  platform::ScopedHostPathMemory host_path_memory;
  std::optional<platform::TextReader> source;
  std::string source_path;
  std::int16_t previous_file_id = -1;
  std::optional<UnreadSource> unread;
  store::Occurrence occurrence;
  while (reader.NextOccurrence(occurrence)) {
    if (occurrence.offset < 0) break;
    platform::PumpMessages();
    if (occurrence.file_id >= 0 && occurrence.file_id != previous_file_id) {
      source.reset();
      redraw();
    }
    if (occurrence.file_id != previous_file_id) {
      source_path =
          building::SourceFileRegistry::SourcePathOf(application_profile, occurrence.file_id);
      if (source_path.empty()) {
        unread = UnreadSource{occurrence.file_id, source_path};
        break;
      }
      source = platform::TextReader::TryOpen(source_path);
    }
    if (!source) {  // cannot be opened, or the first occurrence's file ID -1 names no file
      unread = UnreadSource{occurrence.file_id, source_path};
      break;
    }
    if (tagged) {
      lines.AddTail(source_path);
      char tag[32];
      lines.AppendToLast(LineNumberTag(occurrence.line_number, tag));
    } else {
      lines.AddTail({});
    }
    // The source line is read straight into the list, and kept up to a byte 0x00, as the text
    // stops there.
    source->SeekTo(static_cast<std::uint64_t>(occurrence.offset));
    char* text = lines.RoomAtEndOfLast(kMaxLineLength + 1);
    const std::size_t read = source->ReadLine(text, kMaxLineLength + 1);
    lines.GrowLast(::strnlen(text, read));
    previous_file_id = occurrence.file_id;
  }
  source.reset();
  redraw();
  return unread;
}

}  // namespace query

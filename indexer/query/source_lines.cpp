#include "query/source_lines.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "building/source_file_registry.h"
#include "platform/message_pump.h"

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

void SourceLines::SwitchTo(std::int16_t file_id) {
  if (keep_files_open_ && source_) {
    if (kept_.size() == kFilesKeptOpen) kept_.erase(kept_.begin());
    kept_.push_back({file_id_, std::move(path_), std::move(*source_)});
  }
  source_.reset();
  file_id_ = file_id;
  for (auto kept = kept_.begin(); kept != kept_.end(); ++kept) {
    if (kept->file_id != file_id) continue;
    path_ = std::move(kept->path);
    source_.emplace(std::move(kept->reader));
    kept_.erase(kept);
    return;
  }
  path_ = building::SourceFileRegistry::SourcePathOf(profile_, file_id);
  if (!path_.empty()) source_ = platform::TextReader::TryOpen(path_);
}

bool SourceLines::Append(const store::Occurrence& occurrence, bool tag_form, CExStringList& lines) {
  if (occurrence.file_id != file_id_) SwitchTo(occurrence.file_id);
  if (!source_) {  // no path, cannot be opened, or the first occurrence's file ID -1
    unread_ = UnreadSource{occurrence.file_id, path_};
    return false;
  }
  if (tag_form) {
    lines.AddTail(path_);
    char tag[32];
    lines.AppendToLast(LineNumberTag(occurrence.line_number, tag));
  } else {
    lines.AddTail({});
  }
  // The source line is read straight into the list, and kept up to a byte 0x00, as the text
  // stops there.
  source_->SeekTo(static_cast<std::uint64_t>(occurrence.offset));
  char* text = lines.RoomAtEndOfLast(kMaxLineLength + 1);
  const std::size_t read = source_->ReadLine(text, kMaxLineLength + 1);
  lines.GrowLast(::strnlen(text, read));
  return true;
}

std::optional<UnreadSource> ListHits(std::span<const SearchHit> hits,
                                     platform::Profile& application_profile, bool tag_form,
                                     CExStringList& lines,
                                     const std::function<void()>& update_views) {
  auto redraw = [&update_views] {
    if (update_views) update_views();
  };
  // A pattern's words come back to the same files again and again.
  SourceLines sources(application_profile, true);
  std::int16_t previous_file_id = -1;
  for (const SearchHit& hit : hits) {
    platform::PumpMessages();
    if (hit.occurrence.file_id >= 0 && hit.occurrence.file_id != previous_file_id) redraw();
    if (!sources.Append(hit.occurrence, tag_form, lines)) break;
    previous_file_id = hit.occurrence.file_id;
  }
  sources.Close();
  redraw();
  return sources.unread();
}

}  // namespace query

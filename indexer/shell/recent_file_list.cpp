/*
 * Keeps the recent paths in entries_, most recent first, capped at kSize, and detects duplicates
 * with case ignored. Load and Save move the list to and from the profile's numbered keys, and
 * MenuText formats one entry for the File menu.
 */
#include "shell/recent_file_list.h"

#include "building/profile_keys.h"
#include "platform/shift_jis.h"

namespace shell {

void RecentFileList::Load(platform::Profile& profile) {
  entries_.clear();
  for (int number = 1; number <= kSize; ++number) {
    std::string path =
        profile.GetString(building::kRecentFileSection, building::RecentFileKey(number), "");
    // The first occurrence wins, so a File2 that repeats File1 is dropped and the later keys move
    // up.
    if (!path.empty() && !Contains(path)) entries_.push_back(std::move(path));
  }
}

bool RecentFileList::Contains(std::string_view path) const {
  for (const std::string& entry : entries_) {
    if (platform::EqualIgnoringCase(entry, path)) return true;
  }
  return false;
}

void RecentFileList::Save(platform::Profile& profile) const {
  for (int number = 1; number <= kSize; ++number) {
    const std::size_t index = static_cast<std::size_t>(number - 1);
    // Every key is written, so an entry removed since Load is cleared in the profile rather than
    // left behind.
    profile.WriteString(building::kRecentFileSection, building::RecentFileKey(number),
                        index < entries_.size() ? entries_[index] : std::string());
  }
}

void RecentFileList::Add(std::string_view path) {
  if (path.empty()) return;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Removing the old copy first keeps one entry per path; the new spelling replaces the old one.
    if (platform::EqualIgnoringCase(entries_[i], path)) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  entries_.insert(entries_.begin(), std::string(path));
  // With four entries and a new path, the oldest entry falls off the end.
  if (entries_.size() > static_cast<std::size_t>(kSize)) entries_.resize(kSize);
}

void RecentFileList::Remove(std::size_t index) {
  if (index < entries_.size())
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string RecentFileList::MenuText(std::size_t index) const {
  std::string text = "&" + std::to_string(index + 1) + " ";
  // at throws std::out_of_range for an index past the end.
  const std::string& path = entries_.at(index);
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = platform::CharacterLengthAt(path, i);
    // Only a single-byte '&' is doubled; a second byte of a double-byte character is copied whole.
    if (length == 1 && path[i] == '&') text += '&';
    text.append(path, i, length);
    i += length;
  }
  return text;
}

}  // namespace shell

/*
 * A snapshot of one profile's source-file table. The constructor reads every "FileID" key from 0
 * below kMaxSourceFiles, plus the two "Length" maximums, each as a value or as absent. Restore
 * compares each entry with the profile now and writes only what differs.
 */
#include "shell/source_table_snapshot.h"

#include "building/profile_keys.h"
#include "shell/build_loop.h"

namespace shell {
namespace {

// What a read of an absent key gives here: no value the program writes begins with a NUL.
constexpr std::string_view kAbsent("\0absent", 7);

// The sentinel default tells an absent key from one stored empty, which a plain "" default could
// not.
std::optional<std::string> ValueOf(platform::Profile& profile, std::string_view section,
                                   std::string_view key) {
  std::string value = profile.GetString(section, key, kAbsent);
  if (value == kAbsent) return std::nullopt;
  return value;
}

}  // namespace

SourceTableSnapshot::SourceTableSnapshot(platform::Profile& profile) {
  using building::profile_keys::kLengthMaxFilename;
  using building::profile_keys::kLengthMaxFullPath;
  // Every ID a build could register is taken, whether or not it is in use, so that Restore can
  // undo any of them.
  for (int file_id = 0; file_id < kMaxSourceFiles; ++file_id) {
    const std::string key = building::FileIdKey(file_id);
    entries_.push_back({std::string(building::kFileIdSection), key,
                        ValueOf(profile, building::kFileIdSection, key)});
  }
  for (const building::ProfileKey& length : {kLengthMaxFullPath, kLengthMaxFilename}) {
    entries_.push_back({std::string(length.section), std::string(length.key),
                        ValueOf(profile, length.section, length.key)});
  }
}

void SourceTableSnapshot::Restore(platform::Profile& profile) const {
  bool wrote = false;
  for (const Entry& entry : entries_) {
    // Comparing optionals: a key absent then and absent now is skipped; one absent then but
    // present now is written "".
    if (ValueOf(profile, entry.section, entry.key) == entry.value) continue;
    profile.WriteString(entry.section, entry.key, entry.value.value_or(""));
    wrote = true;
  }
  // Flushing only after a write leaves an unchanged profile untouched.
  if (wrote) profile.Flush();
}

}  // namespace shell

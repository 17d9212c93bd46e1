/*
 * Turns file IDs and recent-file numbers into key names at run time, picks the build dialog's
 * three keys by build mode, and exposes the fixed keys as one static list. It reads and writes a
 * key through platform::Profile using the key's own section, name and default. The read and write
 * helpers only pass the key's fields to the profile.
 */
#include "building/profile_keys.h"

#include <array>

namespace building {

// std::to_string pads nothing: 7 gives "7" and 12 gives "12", so a key written here matches the
// decimal key other programs look up.
std::string FileIdKey(int file_id) { return std::to_string(file_id); }

std::string RecentFileKey(int number) { return "File" + std::to_string(number); }

const FileSelectionKeys& FileSelectionKeysOfMode(BuildMode mode) {
  using namespace profile_keys;
  static constexpr FileSelectionKeys kJapaneseEnglish{
      kJapaneseEnglishFileName, kJapaneseEnglishDirName, kJapaneseEnglishIndexDir};
  static constexpr FileSelectionKeys kGeneric{kGenericFileName, kGenericDirName, kGenericIndexDir};
  // Every mode other than kGeneric, kJapaneseEnglish included, gets the Japanese-English keys.
  return mode == BuildMode::kGeneric ? kGeneric : kJapaneseEnglish;
}

std::span<const ProfileKey> AllProfileKeys() {
  using namespace profile_keys;
  // The array is static, so the span returned below stays valid after the call. Its order is the
  // order the table test checks entry by entry.
  static constexpr std::array kAll = {
      kFengFileNames,
      kFengTech,
      kFengProper,
      kFengRyaku,
      kFengHoi,
      kFengBiling,
      kFengDirectory,
      kFengIndexDir,
      kJapaneseEnglishFileName,
      kJapaneseEnglishDirName,
      kJapaneseEnglishIndexDir,
      kGenericFileName,
      kGenericDirName,
      kGenericIndexDir,
      kCurrentIndexDir,
      kMergedFilename,
      kLengthMaxFullPath,
      kLengthMaxFilename,
      kOptionTagForm,
  };
  return kAll;
}

std::string ReadString(platform::Profile& profile, const ProfileKey& key) {
  return profile.GetString(key.section, key.key, key.default_string);
}

int ReadInt(platform::Profile& profile, const ProfileKey& key) {
  return profile.GetInt(key.section, key.key, key.default_integer);
}

void WriteString(platform::Profile& profile, const ProfileKey& key, std::string_view value) {
  profile.WriteString(key.section, key.key, value);
}

void WriteInt(platform::Profile& profile, const ProfileKey& key, int value) {
  profile.WriteInt(key.section, key.key, value);
}

}  // namespace building

/*
 * Writes one build's source-file table into two profiles: the application profile and
 * "qvxindex.ini" of the index directory. "qvxindex.ini" is flushed after each registration and
 * after the lengths. The index profile is fetched from profiles_ on every call, by the path fixed
 * at construction. The static helpers screen paths the table could not give back unchanged and
 * read a registered path back.
 */
#include "building/source_file_registry.h"

#include "building/profile_keys.h"

namespace building {

SourceFileRegistry::SourceFileRegistry(platform::Profiles& profiles,
                                       std::string_view index_directory)
    : profiles_(profiles),
      index_profile_path_(std::string(index_directory) + std::string(kIndexProfileName)) {}

void SourceFileRegistry::Register(std::int16_t file_id, std::string_view source_path) {
  const std::string key = FileIdKey(file_id);
  platform::Profile& index_profile = profiles_.Named(index_profile_path_);
  profiles_.Application().WriteString(kFileIdSection, key, source_path);
  index_profile.WriteString(kFileIdSection, key, source_path);
  // Only "qvxindex.ini" is flushed here. The test with a missing directory shows the application
  // entry is kept even when this table cannot be written.
  index_profile.Flush();
}

void SourceFileRegistry::RecordLengths(std::int32_t longest_path, std::int32_t longest_name) {
  using profile_keys::kLengthMaxFilename;
  using profile_keys::kLengthMaxFullPath;
  platform::Profile& application = profiles_.Application();
  platform::Profile& index_profile = profiles_.Named(index_profile_path_);
  const std::string path_text = std::to_string(longest_path);
  const std::string name_text = std::to_string(longest_name);
  // MaxFullPath goes to the application profile as an integer write, but to "qvxindex.ini" as
  // decimal text. MaxFilename is text in both. The test reads all four back with GetInt.
  WriteInt(application, kLengthMaxFullPath, longest_path);
  WriteString(index_profile, kLengthMaxFullPath, path_text);
  WriteString(application, kLengthMaxFilename, name_text);
  WriteString(index_profile, kLengthMaxFilename, name_text);
  index_profile.Flush();
}

std::optional<std::string> SourceFileRegistry::WhyNotRegistrable(std::string_view source_path) {
  if (source_path.find_first_of("\r\n") != std::string_view::npos) {
    return "its name holds a line break, which the source-file table cannot hold";
  }
  // Only a trailing space or tab is refused. Leading blanks pass, and so does an empty path.
  if (!source_path.empty() && (source_path.back() == ' ' || source_path.back() == '\t')) {
    return "its name ends in a blank, which the source-file table does not keep";
  }
  // Measured in bytes of the path as given. A path exactly kMaxValueLength long still passes.
  if (source_path.size() > platform::Profile::kMaxValueLength) {
    return "its path is longer than the " + std::to_string(platform::Profile::kMaxValueLength) +
           " bytes the source-file table can hold";
  }
  return std::nullopt;
}

std::string SourceFileRegistry::SourcePathOf(platform::Profile& application_profile, int file_id) {
  return application_profile.GetString(kFileIdSection, FileIdKey(file_id), "");
}

}  // namespace building

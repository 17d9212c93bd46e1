#ifndef INDEXER_TESTING_PROFILE_FIXTURE_H_
#define INDEXER_TESTING_PROFILE_FIXTURE_H_

// A temporary folder with its own application profile, whose calls are recorded: what the tests
// of the profile-keeping values and of everything above them run against. For tests only.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/host_path.h"
#include "platform/profiles.h"
#include "platform/recording_profiles.h"
#include "test_support/current_directory.h"
#include "test_support/temp_directory.h"
#include "testing/sjis.h"

namespace testing_support {

class ProfileFixture {
 public:
  ProfileFixture() : disk_profiles_(temp / "INDEXER.INI"), profiles(disk_profiles_) {}

  // Creates the folder `relative` (host form, inside the temporary folder) and returns its
  // program path with a trailing backslash, as directory values are kept.
  std::string Folder(std::string_view relative) {
    std::filesystem::create_directories(temp.path() / relative);
    return platform::ProgramPathOfHost((temp.path() / relative).string()) + "\\";
  }
  // Writes a file inside the temporary folder.
  void WriteFile(std::string_view relative, std::string_view bytes) {
    std::filesystem::create_directories((temp.path() / relative).parent_path());
    WriteBytes(temp / relative, bytes);
  }
  std::string ReadFile(std::string_view relative) { return ReadBytes(temp / relative); }
  bool Exists(std::string_view relative) { return std::filesystem::exists(temp / relative); }
  platform::Profile& app() { return profiles.Application(); }

  TempDirectory temp;

 private:
  platform::DiskProfiles disk_profiles_;

 public:
  platform::RecordingProfiles profiles;
};

}  // namespace testing_support

#endif  // INDEXER_TESTING_PROFILE_FIXTURE_H_

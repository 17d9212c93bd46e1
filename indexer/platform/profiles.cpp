/*
 * Keeps the profile files a program reaches on disk. The application profile is opened at
 * construction; named profiles are opened on first use and cached by the path as given, so
 * repeated calls return the same object. Bare file names resolve into the application profile's
 * folder, and other paths go through ProfileFile::AtProgramPath. Also works out the default host
 * path of the application profile from the environment.
 */
#include "platform/profiles.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/profile_file.h"
#include "platform/windows_path.h"

namespace platform {

namespace {

// An application path with no folder part, such as "INDEXER.INI", gives ".", the current
// directory.
std::string FolderOf(const std::string& host_path) {
  std::filesystem::path folder = std::filesystem::path(host_path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

DiskProfiles::DiskProfiles(std::string application_profile_host_path)
    : application_path_(std::move(application_profile_host_path)),
      folder_(FolderOf(application_path_)),
      application_(ProfileFile::AtHostPath(application_path_, true)) {}

DiskProfiles::~DiskProfiles() = default;

Profile& DiskProfiles::Application() { return *application_; }

Profile& DiskProfiles::Named(std::string_view path) {
  // The map's transparent comparator lets the string_view be looked up without building a string
  // first.
  auto found = named_.find(path);
  if (found != named_.end()) return *found->second;
  std::unique_ptr<Profile> profile =
      IsBareFileName(path) ? ProfileFile::InHostFolder(folder_, std::string(path), true)
                           : ProfileFile::AtProgramPath(std::string(path));
  return *named_.emplace(std::string(path), std::move(profile)).first->second;
}

std::string DefaultApplicationProfilePath() {
  std::filesystem::path folder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* user = ::getpwuid(::getuid());
      // HOME unset or empty falls back to the password database entry of the real user ID, then to
      // "/" when that has no entry or no home directory.
      home = user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
    }
    folder = std::filesystem::path(home) / ".config";
  }
  return (folder / "indexer" / "INDEXER.INI").string();
}

}  // namespace platform

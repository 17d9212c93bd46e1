/*
 * Lists a directory for a wildcard pattern of program paths. Collect resolves the directory part
 * to a host path, reads it with readdir, converts each visible name to its program form, filters
 * by wildcard, by file type and optionally by the owner's write bit, and sorts by upper-cased
 * name. The file and subdirectory listings wrap it; the subdirectory one puts "[..]" first for an
 * existing directory that is not the host root.
 */
#include "platform/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "platform/host_path.h"
#include "platform/shift_jis.h"
#include "platform/wildcard.h"
#include "platform/windows_path.h"

namespace platform {
namespace {

enum class EntryKind { kFile, kDirectory };

// `upper` comes first so the order is case-insensitive, with `name` and `host_name` breaking ties,
// so "A.txt" comes before "a.txt".
struct ListedName {
  std::string upper;
  std::string name;
  std::string host_name;
  bool operator<(const ListedName& other) const {
    return std::tie(upper, name, host_name) < std::tie(other.upper, other.name, other.host_name);
  }
};

// Compares device and inode rather than path text, so a path spelled with ".." or reached through
// a symbolic link still counts as the root.
bool IsRoot(const std::string& host_directory) {
  struct stat directory {};
  struct stat root {};
  return ::stat(host_directory.c_str(), &directory) == 0 && ::stat("/", &root) == 0 &&
         directory.st_dev == root.st_dev && directory.st_ino == root.st_ino;
}

// The entries of the pattern's directory that match, sorted; empty with `error` set to the
// system's error number when the directory cannot be read.
std::vector<ListedName> Collect(std::string_view pattern, EntryKind kind, ReadOnlyFiles read_only,
                                std::string* host_directory_out, int& error) {
  error = 0;
  const std::string_view name_pattern = BaseNameOf(pattern);
  std::string host_directory = ResolveHostPath(DirectoryPartOf(pattern));
  if (host_directory_out != nullptr) *host_directory_out = host_directory;
  std::vector<ListedName> listed;
  if (host_directory.empty()) {  // a drive other than C:
    error = ENOENT;
    return listed;
  }
  DIR* stream = ::opendir(host_directory.c_str());
  if (stream == nullptr) {
    error = errno;
    return listed;
  }
  std::string prefix = host_directory;
  if (prefix.back() != '/') prefix += '/';
  for (;;) {
    // readdir returns null both at the end and on an error; clearing errno first tells them apart,
    // 0 meaning the end.
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    std::string_view host_name = entry->d_name;
    if (host_name.empty() || host_name[0] == '.') continue;  // hidden, "." and ".."
    std::string name = ProgramNameOfHost(host_name);
    if (!MatchesWildcard(name, name_pattern)) continue;
    struct stat info {};
    // stat follows symbolic links, so a link counts as what it points to and a dangling one fails
    // here and is skipped.
    if (::stat((prefix + std::string(host_name)).c_str(), &info) != 0) continue;
    if (kind == EntryKind::kDirectory) {
      if (!S_ISDIR(info.st_mode)) continue;
    } else {
      if (!S_ISREG(info.st_mode)) continue;
      // Only the owner's write bit decides: a file of mode 0444 is dropped, one of 0644 kept.
      if (read_only == ReadOnlyFiles::kExcluded && (info.st_mode & S_IWUSR) == 0) continue;
    }
    listed.push_back({UpperCased(name), std::move(name), std::string(host_name)});
  }
  ::closedir(stream);
  if (error != 0) {
    listed.clear();  // a directory read halfway is not listed as if that were all of it
    return listed;
  }
  std::sort(listed.begin(), listed.end());
  return listed;
}

}  // namespace

std::vector<std::string> ListFiles(std::string_view pattern, ReadOnlyFiles read_only) {
  return ListFilesReportingErrors(pattern, read_only).names;
}

FileListing ListFilesReportingErrors(std::string_view pattern, ReadOnlyFiles read_only) {
  FileListing listing;
  for (ListedName& listed :
       Collect(pattern, EntryKind::kFile, read_only, nullptr, listing.directory_error)) {
    listing.names.push_back(std::move(listed.name));
  }
  return listing;
}

std::vector<std::string> ListSubdirectories(std::string_view pattern) {
  std::string host_directory;
  int error = 0;
  std::vector<ListedName> listed =
      Collect(pattern, EntryKind::kDirectory, ReadOnlyFiles::kIncluded, &host_directory, error);
  std::vector<std::string> names;
  const std::string_view name_pattern = BaseNameOf(pattern);
  struct stat info {};
  // The stat check gives no "[..]" for a directory that does not exist, so such a pattern lists
  // nothing; "[..]" is pushed before the sorted entries.
  if (!host_directory.empty() && ::stat(host_directory.c_str(), &info) == 0 &&
      S_ISDIR(info.st_mode) && !IsRoot(host_directory) && MatchesWildcard("..", name_pattern)) {
    names.push_back("[..]");
  }
  for (ListedName& entry : listed) names.push_back("[" + entry.name + "]");
  return names;
}

std::vector<std::string> ListDrives() { return {"[-c-]"}; }

int DirectoryReadError(std::string_view directory) {
  // An empty prefix stands for the current directory, opened as ".".
  const std::string host_directory = directory.empty() ? "." : ResolveHostPath(directory);
  if (host_directory.empty()) return ENOENT;  // no such drive
  DIR* stream = ::opendir(host_directory.c_str());
  if (stream == nullptr) return errno;
  ::closedir(stream);
  return 0;
}

}  // namespace platform

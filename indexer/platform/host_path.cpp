/*
 * Maps program paths in code page 932 onto host paths, one component at a time. Resolve parses the
 * path and returns the empty path for drives other than C. It hands each component to
 * ResolveComponent, which answers from the thread's remembered resolutions while a
 * ScopedHostPathMemory lives, or else tries the exact converted name and then lists the directory.
 * Once a component is not found, later ones are only converted. FindNameClash walks the path on
 * its own, listing every directory. The remaining functions convert host names back for messages
 * and program values.
 */
#include "platform/host_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_error.h"
#include "platform/shift_jis.h"
#include "platform/windows_path.h"

namespace platform {
namespace {

// Uses lstat, so a symbolic link whose target is missing still counts as an existing entry.
bool EntryExists(const std::string& host_path) {
  struct stat info {};
  return ::lstat(host_path.c_str(), &info) == 0;
}

// Adds a slash only to a non-empty directory that lacks one: Join("", "a") is "a" and Join("/",
// "tmp") is "/tmp".
std::string Join(const std::string& directory, std::string_view name) {
  std::string joined = directory;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

// Finds the entry of `host_directory` that the program name `name` stands for, when its exact
// host form does not exist: first one whose program name equals `name`, then one that equals
// it with letter case ignored; the first in byte order of host names within each kind.
std::optional<std::string> FindMatchingEntry(const std::string& host_directory,
                                             std::string_view name) {
  // The empty host directory stands for the current directory.
  DIR* directory = ::opendir(host_directory.empty() ? "." : host_directory.c_str());
  if (directory == nullptr) return std::nullopt;
  std::optional<std::string> exact;
  std::optional<std::string> folded;
  // A later match replaces an earlier one only when its host name sorts lower, so the result does
  // not depend on the order readdir gives.
  while (const dirent* entry = ::readdir(directory)) {
    std::string_view host_name = entry->d_name;
    if (host_name == "." || host_name == "..") continue;
    std::string program_name = ProgramNameOfHost(host_name);
    if (program_name == name) {
      // Once an exact match is seen, no further folded matches are collected, and the final line
      // prefers the exact one.
      if (!exact || host_name < *exact) exact = std::string(host_name);
    } else if (!exact && EqualIgnoringCase(program_name, name)) {
      if (!folded || host_name < *folded) folded = std::string(host_name);
    }
  }
  ::closedir(directory);
  return exact ? exact : folded;
}

// How components resolved, while a ScopedHostPathMemory lives on this thread: the host
// directory and the program name, to the host name and whether it exists.
using ResolvedComponents =
    std::map<std::pair<std::string, std::string>, std::pair<std::string, bool>>;
// Null unless a ScopedHostPathMemory lives on this thread, so without one every lookup goes to the
// file system.
thread_local std::unique_ptr<ResolvedComponents> resolved_components;

std::string ResolveComponentNow(const std::string& host_directory, std::string_view name,
                                bool& exists);

// Resolves one component inside `host_directory`; sets `exists` to whether the result names
// an existing entry, so that nothing is searched below a missing directory.
std::string ResolveComponent(const std::string& host_directory, std::string_view name,
                             bool& exists) {
  // Below a missing component nothing is searched or remembered; the name is only converted.
  if (!exists || !resolved_components) return ResolveComponentNow(host_directory, name, exists);
  auto key = std::make_pair(host_directory, std::string(name));
  // A remembered answer restores `exists` too, so a remembered miss still stops the search below
  // it.
  if (auto found = resolved_components->find(key); found != resolved_components->end()) {
    exists = found->second.second;
    return found->second.first;
  }
  // Both hits and misses are remembered under the directory and program name.
  std::string host_name = ResolveComponentNow(host_directory, name, exists);
  resolved_components->emplace(std::move(key), std::make_pair(host_name, exists));
  return host_name;
}

std::string ResolveComponentNow(const std::string& host_directory, std::string_view name,
                                bool& exists) {
  // The component converted with invalid bytes kept is the answer whenever no entry is found, so
  // opening it fails with the system's own error.
  std::string host_name = Cp932ToUtf8KeepingInvalidBytes(name);
  if (!exists) return host_name;
  if (name == "." || name == "..") return host_name;
  // One lstat on the exact name comes first; the directory is listed only when that fails.
  if (EntryExists(Join(host_directory.empty() ? "." : host_directory, host_name))) {
    return host_name;
  }
  if (std::optional<std::string> match = FindMatchingEntry(host_directory, name)) {
    return *match;
  }
  // Not found: every later component of the path is only converted.
  exists = false;
  return host_name;
}

std::string Resolve(std::string_view program_path) {
  const WindowsPathParts parsed = ParseWindowsPath(program_path);
  // The empty host path makes every system call fail with "No such file or directory".
  if (parsed.drive && *parsed.drive != 'C') return std::string();  // no such drive
  // A rooted path starts from "/", a relative one from the empty string, which is the current
  // directory.
  std::string host = parsed.rooted ? "/" : "";
  bool exists = true;
  for (std::string_view component : parsed.components) {
    std::string name = ResolveComponent(host, component, exists);
    host = Join(host, name);
  }
  // A path with no components, such as "", becomes "."; "C:\" stays "/".
  if (host.empty()) return ".";
  // Keeps a trailing separator, so "C:\IDX\" cannot open or create a file named IDX; "/" already
  // ends in one.
  if (parsed.trailing_separator && host.back() != '/') host += '/';
  return host;
}

}  // namespace

// Only an object that finds no memory on its thread creates one and later discards it, so nested
// objects share the outermost one's memory.
ScopedHostPathMemory::ScopedHostPathMemory() : outermost_(!resolved_components) {
  if (outermost_) resolved_components = std::make_unique<ResolvedComponents>();
}

ScopedHostPathMemory::~ScopedHostPathMemory() {
  if (outermost_) resolved_components.reset();
}

std::string ResolveHostPath(std::string_view program_path) { return Resolve(program_path); }

std::string ResolveHostPathForCreation(std::string_view program_path) {
  // The last component is resolved like every other: an existing name that matches it
  // case-insensitively is reused, else it is created as given.
  return Resolve(program_path);
}

// Starts with `exists` true, so the name is searched in `host_directory` even though that
// directory was never resolved.
std::string ResolveHostNameIn(const std::string& host_directory, std::string_view name) {
  bool exists = true;
  return Join(host_directory, ResolveComponent(host_directory, name, exists));
}

std::optional<NameClash> FindNameClash(std::string_view program_path) {
  const WindowsPathParts parsed = ParseWindowsPath(program_path);
  if (parsed.drive && *parsed.drive != 'C') return std::nullopt;
  std::string host = parsed.rooted ? "/" : "";
  for (std::string_view component : parsed.components) {
    // "." and ".." are joined as given, without a listing.
    if (component == "." || component == "..") {
      host = Join(host, component);
      continue;
    }
    DIR* directory = ::opendir(host.empty() ? "." : host.c_str());
    // A directory that cannot be listed ends the walk with no clash.
    if (directory == nullptr) return std::nullopt;
    std::vector<std::string> alike;
    while (const dirent* entry = ::readdir(directory)) {
      const std::string_view host_name = entry->d_name;
      if (host_name == "." || host_name == "..") continue;
      if (EqualIgnoringCase(ProgramNameOfHost(host_name), component)) {
        alike.emplace_back(host_name);
      }
    }
    ::closedir(directory);
    // Sorting yields the two lowest host names, for example /t/D and /t/d for the component "D".
    if (alike.size() > 1) {
      std::sort(alike.begin(), alike.end());
      return NameClash{Join(host.empty() ? "." : host, alike[0]),
                       Join(host.empty() ? "." : host, alike[1])};
    }
    if (alike.empty()) return std::nullopt;
    // Exactly one entry matched, so the walk goes on inside it.
    host = Join(host, alike[0]);
  }
  return std::nullopt;
}

void RefuseNameClash(std::string_view program_path) {
  // The path is upper-cased first, so names that differ only in case clash even when the given
  // path names one of them exactly.
  if (std::optional<NameClash> clash = FindNameClash(UpperCased(program_path))) {
    throw AmbiguousPathError(std::string(program_path), DisplayHostPath(clash->first),
                             DisplayHostPath(clash->second));
  }
}

std::string DisplayHostPath(std::string_view host_path) {
  std::string shown;
  for (std::size_t at = 0; at < host_path.size();) {
    const auto lead = static_cast<unsigned char>(host_path[at]);
    // Sequence length from the UTF-8 lead byte: one byte below 0x80, four from 0xF0, three from
    // 0xE0, otherwise two.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::optional<std::string> converted;
    if (at + length <= host_path.size()) {
      converted = Utf8ToCp932Exactly(host_path.substr(at, length));
    }
    if (converted) {
      shown += *converted;
      at += length;
    } else {
      // The sequence does not fit or does not convert, so only its lead byte is shown as "\xNN",
      // and the next byte is tried on its own.
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[lead >> 4];
      shown += kHex[lead & 0xF];
      ++at;
    }
  }
  return shown;
}

std::string ProgramNameOfHost(std::string_view host_name) { return Utf8ToCp932(host_name); }

std::string ProgramPathOfHost(std::string_view host_path) {
  std::string program = "C:";
  std::string converted = ProgramNameOfHost(host_path);
  for (char& c : converted) {
    // 0x2F is never the second byte of a code page 932 character, so this replaces only
    // separators.
    if (c == '/') c = '\\';
  }
  // A path without a leading separator still gets one, so "" becomes "C:\" and "a" becomes "C:\a".
  if (converted.empty() || converted[0] != '\\') program += '\\';
  program += converted;
  return program;
}

std::string ProgramDirectoryOfHost(std::string_view host_directory) {
  std::string program = ProgramPathOfHost(host_directory);
  // The trailing slash is read from the host path, because the program form of 表 ends in byte
  // 0x5C; "/" stays "C:\" with no second backslash.
  if (host_directory.empty() || host_directory.back() != '/') program += '\\';
  return program;
}

}  // namespace platform

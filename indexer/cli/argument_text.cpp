#include "cli/argument_text.h"

#include <vector>

#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/profile.h"
#include "platform/windows_path.h"

namespace cli {
namespace {

// Appends the components of `path` (UTF-8) to `components`, resolving "." and ".." by name.
void AddComponents(const platform::WindowsPathParts& path,
                   std::vector<std::string_view>& components) {
  for (const std::string_view name : path.components) {
    if (name == "..") {
      if (!components.empty()) components.pop_back();
    } else if (name != ".") {
      components.push_back(name);
    }
  }
}

}  // namespace

std::variant<std::string, ArgumentError> DirectoryArgument(
    std::string_view utf8, std::string_view host_current_directory) {
  if (utf8.empty()) return std::string();

  const platform::WindowsPathParts path =
      platform::ParseWindowsPath(utf8, platform::PathEncoding::kUtf8);
  if (path.drive && *path.drive != 'C') {
    return ArgumentError{"no drive " + std::string(utf8.substr(0, 2)) + " in '" +
                         std::string(utf8) + "': drive C: is the root of the file system"};
  }

  std::vector<std::string_view> components;
  const platform::WindowsPathParts current =
      platform::ParseWindowsPath(host_current_directory, platform::PathEncoding::kUtf8);
  if (!path.rooted) {
    if (host_current_directory.empty()) {
      return ArgumentError{"cannot tell the current directory to place '" + std::string(utf8) +
                           "' in"};
    }
    AddComponents(current, components);
  }
  AddComponents(path, components);

  std::string host_path;
  for (const std::string_view name : components) {
    host_path += '/';
    host_path += name;
  }
  if (host_path.empty()) host_path = "/";
  const std::string program_path = platform::ProgramDirectoryOfHost(host_path);
  if (program_path.size() > platform::Profile::kMaxValueLength) {
    return ArgumentError{"the directory '" + std::string(utf8) + "' is longer than the " +
                         std::to_string(platform::Profile::kMaxValueLength) +
                         " bytes a profile value can hold"};
  }
  return program_path;
}

std::variant<std::string, ArgumentError> Cp932Argument(std::string_view utf8,
                                                       std::string_view what,
                                                       std::size_t max_length) {
  std::optional<std::string> converted = platform::Utf8ToCp932Exactly(utf8);
  if (!converted) {
    return ArgumentError{"the " + std::string(what) + " '" + std::string(utf8) +
                         "' holds a character that code page 932 lacks"};
  }
  if (converted->size() > max_length) {
    return ArgumentError{"the " + std::string(what) + " '" + std::string(utf8) +
                         "' is longer than the " + std::to_string(max_length) +
                         " bytes a profile value can hold"};
  }
  return *std::move(converted);
}

std::string AbsoluteHostPath(std::string_view host_path, std::string_view host_current_directory) {
  if (!host_path.empty() && host_path[0] == '/') return std::string(host_path);
  std::string absolute(host_current_directory);
  if (absolute.empty() || absolute.back() != '/') absolute += '/';
  absolute += host_path;
  return absolute;
}

}  // namespace cli

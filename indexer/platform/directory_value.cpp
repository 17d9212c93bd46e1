/*
 * Turns a typed directory into the program's "C:\...\" form: it parses the text, refuses other
 * drives, starts a relative path from the host current directory, resolves "." and ".." and ends
 * each name with a backslash.
 */
#include "platform/directory_value.h"

#include <vector>

#include "platform/host_path.h"
#include "platform/profile.h"

namespace platform {
namespace {

// Appends the components of `path` to `components` in the program's code page, resolving "."
// and ".." by name.
void AddComponents(const WindowsPathParts& path, PathEncoding encoding,
                   std::vector<std::string>& components) {
  for (const std::string_view name : path.components) {
    if (name == "..") {
      // ".." above the root is dropped rather than refused, so "/../.." gives "C:\".
      if (!components.empty()) components.pop_back();
    } else if (name != ".") {
      components.push_back(encoding == PathEncoding::kUtf8 ? ProgramNameOfHost(name)
                                                           : std::string(name));
    }
  }
}

}  // namespace

std::variant<std::string, DirectoryValueProblem> DirectoryValueOf(
    std::string_view typed, PathEncoding encoding, std::string_view host_current_directory) {
  using Kind = DirectoryValueProblem::Kind;
  if (typed.empty()) return std::string();

  const WindowsPathParts path = ParseWindowsPath(typed, encoding);
  if (path.drive && *path.drive != 'C') return DirectoryValueProblem{Kind::kOtherDrive};

  std::vector<std::string> components;
  if (!path.rooted) {
    if (host_current_directory.empty()) return DirectoryValueProblem{Kind::kNoCurrentDirectory};
    AddComponents(ParseWindowsPath(host_current_directory, PathEncoding::kUtf8),
                  PathEncoding::kUtf8, components);
  }
  AddComponents(path, encoding, components);

  // Example: "../you/./dic" from "/home/me" leaves home, you, dic, giving "C:\home\you\dic\".
  std::string value = "C:\\";
  for (const std::string& name : components) {
    value += name;
    value += '\\';
  }
  // A name of kMaxValueLength - 4 bytes gives exactly the limit and passes; one byte more is
  // kTooLong.
  if (value.size() > Profile::kMaxValueLength) return DirectoryValueProblem{Kind::kTooLong};
  return value;
}

}  // namespace platform

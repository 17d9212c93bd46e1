#include "platform/windows_path.h"

#include "platform/shift_jis.h"

namespace platform {

std::string DirectoryOf(std::string_view path) {
  std::size_t directory_end = 0;
  for (std::size_t i = 0; i < path.size();) {
    if (path[i] == '\\') {
      directory_end = ++i;
    } else {
      i += CharacterLengthAt(path, i);
    }
  }
  return UpperCased(path.substr(0, directory_end));
}

}  // namespace platform

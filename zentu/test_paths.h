#ifndef ZENTU_TEST_PATHS_H_
#define ZENTU_TEST_PATHS_H_

#include <filesystem>
#include <string>

namespace zentu::testing {

// The Windows form, on drive C:, of an absolute host path made of ASCII names. For tests only.
inline std::string WindowsPathOf(const std::filesystem::path& host_path) {
  std::string path = "C:" + host_path.string();
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace zentu::testing

#endif  // ZENTU_TEST_PATHS_H_

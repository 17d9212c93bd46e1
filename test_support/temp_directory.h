#ifndef TEST_SUPPORT_TEMP_DIRECTORY_H_
#define TEST_SUPPORT_TEMP_DIRECTORY_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A fresh, empty directory under the system's temporary folder, removed with everything in it
// when the object goes away (also after a test took away its permissions). For tests only.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The host path of `name` inside the directory.
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes `bytes` as the whole content of the file at `host_path`.
void WriteBytes(const std::string& host_path, std::string_view bytes);

// The whole content of the file at `host_path`; empty when it cannot be read.
std::string ReadBytes(const std::string& host_path);

}  // namespace testing_support

#endif  // TEST_SUPPORT_TEMP_DIRECTORY_H_

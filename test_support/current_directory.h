#ifndef TEST_SUPPORT_CURRENT_DIRECTORY_H_
#define TEST_SUPPORT_CURRENT_DIRECTORY_H_

#include <filesystem>

namespace testing_support {

// Makes `host_directory` the process's current directory for the object's lifetime and restores
// the previous one afterwards, also when a test fails or an exception passes. For tests only.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::filesystem::path& host_directory);
  ~ScopedCurrentDirectory();
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace testing_support

#endif  // TEST_SUPPORT_CURRENT_DIRECTORY_H_

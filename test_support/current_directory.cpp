/*
 * Switches the process's current directory for a scope and switches back on destruction.
 */
#include "test_support/current_directory.h"

#include <system_error>

namespace testing_support {

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::filesystem::path& host_directory)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(host_directory);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
  std::error_code ignored;
  // The error_code form never throws, so a failed restore is silently ignored.
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace testing_support

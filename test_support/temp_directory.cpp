/*
 * Creates a uniquely named temporary directory, removes it with everything in it on destruction,
 * and reads and writes whole files as bytes.
 */
#include "test_support/temp_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace testing_support {

TempDirectory::TempDirectory() {
  // mkdtemp replaces the trailing XXXXXX in the buffer in place, so pattern then holds the path of
  // the directory it created.
  std::string pattern = (std::filesystem::temp_directory_path() / "indexer-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::filesystem::filesystem_error("mkdtemp",
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // Owner permissions are added first so that remove_all can enter and delete a directory whose
  // permissions a test took away.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& host_path, std::string_view bytes) {
  std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support

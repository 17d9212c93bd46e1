// Fuzzes libzentu's file-name routines: _GetDirectory, _GetFilename, _GetExtension and
// _parse_filename. The input is one path (up to its first NUL).
//
// Every output buffer is a heap block of exactly the size the header asks for, so a write past
// it is caught; each routine runs once into a separate buffer and once in place where the
// header allows it, and both must agree. _parse_filename resolves against the current
// directory, which is a scratch directory holding a file, a directory and a file inside it, so
// that existing and missing names both occur.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "zentu/zentu.h"

namespace {

std::unique_ptr<char[]> Block(std::size_t size, const std::string& contents = "") {
  auto block = std::make_unique<char[]>(size);
  std::memset(block.get(), 'Q', size);
  std::memcpy(block.get(), contents.c_str(), std::min(size, contents.size() + 1));
  return block;
}

using NameRoutine = int (*)(const char*, char*);

void CheckNameRoutine(NameRoutine routine, const std::string& path, bool may_leave_untouched) {
  const std::size_t size = path.size() + 1;
  auto out = Block(size, "");
  if (routine(path.c_str(), out.get()) != 0) fuzz_support::Fail("a name routine returns non-zero");
  if (std::memchr(out.get(), '\0', size) == nullptr) fuzz_support::Fail("output without NUL");
  if (std::strlen(out.get()) > path.size()) fuzz_support::Fail("output longer than the path");
  auto in_place = Block(size, path);
  routine(in_place.get(), in_place.get());
  // A routine that leaves its output untouched leaves the path itself in place.
  if (std::strcmp(out.get(), in_place.get()) != 0 &&
      !(may_leave_untouched && out[0] == '\0' && path == in_place.get())) {
    fuzz_support::Fail("a name routine gives another result in place");
  }
}

void CheckParseFilename(const std::string& path) {
  auto dir = Block(path.size() + ZENTU_CURRENT_DIRECTORY_MAX);
  auto name = Block(path.size() + 4);
  auto writable = Block(path.size() + 1, path);
  const int result = _parse_filename(dir.get(), name.get(), writable.get());
  if (result != 0 && result != 1) fuzz_support::Fail("_parse_filename gives other than 0 or 1");
  if (std::strlen(writable.get()) != path.size()) fuzz_support::Fail("the path changed length");
  if (result == 0) {
    const std::size_t dir_length = ::strnlen(dir.get(), path.size() + ZENTU_CURRENT_DIRECTORY_MAX);
    if (dir_length == path.size() + ZENTU_CURRENT_DIRECTORY_MAX)
      fuzz_support::Fail("dir lacks NUL");
    if (::strnlen(name.get(), path.size() + 4) == path.size() + 4)
      fuzz_support::Fail("name lacks NUL");
    if (dir_length > 0 && dir[dir_length - 1] != '\\') fuzz_support::Fail("dir without backslash");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path& scratch = fuzz_support::ScratchDirectory();
  std::filesystem::create_directories(scratch / "SUB");
  std::ofstream(scratch / "FILE.TXT") << "x";
  std::ofstream(scratch / "SUB" / "a.b") << "x";
  if (::chdir(scratch.c_str()) != 0) fuzz_support::Fail("chdir to the scratch directory");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data),
                         ::strnlen(reinterpret_cast<const char*>(data), size));
  CheckNameRoutine(&_GetDirectory, path, false);
  CheckNameRoutine(&_GetFilename, path, false);
  CheckNameRoutine(&_GetExtension, path, true);
  CheckParseFilename(path);
  return 0;
}

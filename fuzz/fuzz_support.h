#ifndef FUZZ_FUZZ_SUPPORT_H_
#define FUZZ_FUZZ_SUPPORT_H_

// Helpers shared by the fuzz targets: a scratch directory per process for the readers that work
// on files, and the cutting of one input into several NUL-terminated strings.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_support {

// A directory under the system's temporary folder, made on first use and removed when the
// process ends. Every run of a target reuses it, so a target must clear what it leaves there.
inline const std::filesystem::path& ScratchDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "indexer-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    static std::filesystem::path removed_at_exit;
    removed_at_exit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed_at_exit, ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return directory;
}

// Replaces the file at `host_path` with `bytes`.
inline void WriteFile(const std::filesystem::path& host_path, const std::uint8_t* data,
                      std::size_t size) {
  std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    std::perror("writing a scratch file");
    std::abort();
  }
}

// The input cut at its NUL bytes into at most `count` pieces (the last piece keeps any further
// NULs), each a std::string; missing pieces are empty.
inline std::vector<std::string> SplitAtNul(const std::uint8_t* data, std::size_t size,
                                           std::size_t count) {
  std::vector<std::string> pieces;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (pieces.size() + 1 < count) {
    const std::size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) break;
    pieces.emplace_back(rest.substr(0, nul));
    rest.remove_prefix(nul + 1);
  }
  pieces.emplace_back(rest);
  pieces.resize(count);
  return pieces;
}

// A finding that is not a crash: the target states what it expected and aborts, so libFuzzer
// keeps the input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz_support

#endif  // FUZZ_FUZZ_SUPPORT_H_

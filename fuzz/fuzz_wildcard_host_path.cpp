// Fuzzes wildcard matching (platform::MatchesWildcard) and the mapping of program paths onto
// host paths (platform/host_path.h). The input is up to three NUL-separated texts: a file name,
// a pattern and a program path.
//
// Wildcard results are checked against a plain dynamic-programming matcher over characters
// (a double-byte character counts as one; ASCII letters match regardless of case). The host
// path functions run with a scratch directory as the current directory, holding a few names
// that differ only in letter case, so that the case-insensitive resolution has choices; they
// are checked for the promises their header makes about separators and drives.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/host_path.h"
#include "platform/wildcard.h"

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length =
        IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameCharacter(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() == 2) return a == b;
  return Folded(a[0]) == Folded(b[0]);
}

bool ReferenceMatch(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return false;
  if (pattern == "*.*") return true;
  const std::vector<std::string_view> n = Characters(name);
  const std::vector<std::string_view> p = Characters(pattern);
  // matched[j]: the name's first i characters match the pattern's first j.
  std::vector<char> matched(p.size() + 1, 0);
  matched[0] = 1;
  for (std::size_t j = 1; j <= p.size() && p[j - 1] == "*"; ++j) matched[j] = 1;
  for (std::size_t i = 1; i <= n.size(); ++i) {
    std::vector<char> next(p.size() + 1, 0);
    for (std::size_t j = 1; j <= p.size(); ++j) {
      if (p[j - 1] == "*") {
        next[j] = static_cast<char>(next[j - 1] || matched[j]);
      } else if (p[j - 1] == "?" || SameCharacter(n[i - 1], p[j - 1])) {
        next[j] = matched[j - 1];
      }
    }
    matched = std::move(next);
  }
  return matched[p.size()] != 0;
}

void CheckHostPaths(const std::string& path, const std::string& name) {
  const std::string resolved = platform::ResolveHostPath(path);
  const std::string for_creation = platform::ResolveHostPathForCreation(path);
  const std::string in_scratch =
      platform::ResolveHostNameIn(fuzz_support::ScratchDirectory().string(), name);
  (void)resolved;
  (void)for_creation;
  (void)in_scratch;

  const std::string program_name = platform::ProgramNameOfHost(name);
  const std::string host_path = "/" + name;
  const std::string program_path = platform::ProgramPathOfHost(host_path);
  if (program_path.rfind("C:\\", 0) != 0) fuzz_support::Fail("a program path not on C:");
  const std::string directory = platform::ProgramDirectoryOfHost(host_path);
  if (directory.rfind("C:\\", 0) != 0 || directory.back() != '\\') {
    fuzz_support::Fail("a program directory not on C: or without its backslash");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path& scratch = fuzz_support::ScratchDirectory();
  std::filesystem::create_directories(scratch / "dic" / "Sub");
  std::filesystem::create_directories(scratch / "DIC");
  std::ofstream(scratch / "dic" / "feng5a.txt") << "x";
  std::ofstream(scratch / "dic" / "FENG5A.TXT") << "x";
  std::ofstream(scratch / "dic" / "Sub" / "a.b") << "x";
  if (::chdir(scratch.c_str()) != 0) fuzz_support::Fail("chdir to the scratch directory");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> texts = fuzz_support::SplitAtNul(data, size, 3);
  const std::string& name = texts[0];
  const std::string& pattern = texts[1];
  if (platform::MatchesWildcard(name, pattern) != ReferenceMatch(name, pattern)) {
    fuzz_support::Fail("MatchesWildcard differs from the reference matcher");
  }
  if (!name.empty() && !platform::MatchesWildcard(name, "*")) fuzz_support::Fail("'*' misses");
  CheckHostPaths(texts[2], name);
  return 0;
}

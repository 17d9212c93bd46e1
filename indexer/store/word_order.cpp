#include "store/word_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace store {

int CompareWords(std::string_view a, std::string_view b) {
  // Bytes that are equal fold alike where both words stand at the same place of a character,
  // and equal prefixes are split into characters alike: so the first raw difference is found
  // without folding, eight bytes at a time, and only there is the place in the character (from
  // a walk over the lead bytes before it) and the folding looked at.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i + 8 <= common) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
    i += 8;
  }
  while (i < common && a[i] == b[i]) ++i;
  if (i < common) {
    FoldedByteWalk walk_a;
    for (std::size_t j = 0; j < i; ++j) walk_a(a[j]);
    FoldedByteWalk walk_b = walk_a;
    // Where the words first differ, both walks stand at the same place of a character (see
    // above), so each word's own walk folds exactly what the other's would.
    for (; i < common; ++i) {
      const unsigned char x = walk_a(a[i]);
      const unsigned char y = walk_b(b[i]);
      if (x != y) return x < y ? -1 : 1;
    }
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t HashWord(std::string_view word) {
  // 64-bit FNV-1a over the bytes as CompareWords sees them.
  std::size_t hash = 14695981039346656037ull;
  FoldedByteWalk walk;
  for (const char c : word) {
    hash ^= walk(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint64_t WordOrderPrefix(std::string_view word) {
  std::uint64_t prefix = 0;
  FoldedByteWalk walk;
  for (std::size_t i = 0; i < kWordOrderPrefixBytes; ++i) {
    prefix = (prefix << 8) | (i < word.size() ? walk(word[i]) : 0);
  }
  return prefix;
}

}  // namespace store

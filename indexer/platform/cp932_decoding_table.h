#ifndef INDEXER_PLATFORM_CP932_DECODING_TABLE_H_
#define INDEXER_PLATFORM_CP932_DECODING_TABLE_H_

#include <array>
#include <cstdint>

namespace platform::cp932_table {

// The decoding of CP932 into UTF-8, as the C library's iconv decodes it, written down at build
// time by cp932_table_generator (the source of cp932_decoding_table.cpp in the build folder), so
// that a program that prints a few lines need not load iconv's CP932 module to do it.

// What one position of a CP932 text is: `length` bytes (1 or 2) forming a character whose
// UTF-8 form is utf8[0, utf8_length); length 0 when the byte there begins no character.
struct Character {
  std::uint8_t length = 0;
  std::uint8_t utf8_length = 0;
  char utf8[4] = {};
};

// What a byte of 0x80 or above is on its own.
enum class Kind : std::uint8_t { kInvalid, kSingle, kLead };

using Row = std::array<Character, 256>;

extern const std::array<Kind, 256> kKinds;
// The character of each single byte of kind kSingle.
extern const std::array<Character, 256> kSingles;
// For each lead byte, 1 + the index of its row in kRows (0 for a byte that is no lead byte);
// a row holds the character each second byte makes with the lead byte, length 0 where the pair
// is no character.
extern const std::array<std::uint8_t, 256> kRowOfLead;
extern const Row kRows[];

}  // namespace platform::cp932_table

#endif  // INDEXER_PLATFORM_CP932_DECODING_TABLE_H_

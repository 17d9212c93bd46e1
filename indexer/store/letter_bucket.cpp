/*
 * Finds the letter bucket a keyword is searched in, and names each bucket's letter index file.
 */
#include "store/letter_bucket.h"

#include "platform/shift_jis.h"

namespace store {

std::optional<int> SearchBucketOf(unsigned char first_byte) {
  if (platform::IsLeadByte(static_cast<char>(first_byte))) return std::nullopt;
  return LetterBucketOf(first_byte);
}

std::string LetterIndexFileName(int bucket) {
  return std::string("$$TMP$$.") + LetterBucketCharacter(bucket);
}

}  // namespace store

// The word scanner's rule: cuts Shift-JIS text into words, one word per call, in place.

#include "zentu/word_cutting.h"

#include "zentu/byte_classes.h"

namespace zentu {

char* CutNextWord(char* text, unsigned char*& position, char** end) {
  unsigned char* p;
  if (text != nullptr) {
    if (text[0] == '\0') return nullptr;  // a scan in progress is left as it was
    p = Bytes(text);
  } else {
    if (position == nullptr || *position == 0) {
      position = nullptr;
      return nullptr;
    }
    p = position;
  }

  while (IsSeparator(*p)) ++p;
  unsigned char* const start = p;  // may be the terminating NUL: an empty word

  for (;;) {
    const unsigned char c = *p;
    if (c == 0) break;
    if (IsLeadByte(c)) {
      if (p[1] == 0) {  // a lead byte just before the NUL is the word's last byte
        ++p;
        break;
      }
      p += 2;  // the second byte belongs to the word, whatever it is
      continue;
    }
    if (!IsSeparator(c)) {
      ++p;
      continue;
    }
    // A separator is never the word's first byte, so p[-1] is inside the word; p[1] is at most
    // the terminating NUL, which belongs to no class.
    if (c == '\'' && IsAsciiLetter(p[-1]) && IsAsciiLetter(p[1])) {
      ++p;  // it's, O'Neil's
      continue;
    }
    if (IsDigit(p[-1]) && IsDigit(p[1])) {
      ++p;  // 3.14, 1,000, 12:30
      continue;
    }
    *p = 0;
    position = p + 1;
    if (end != nullptr) *end = reinterpret_cast<char*>(p);
    return reinterpret_cast<char*>(start);
  }
  position = nullptr;
  if (end != nullptr) *end = reinterpret_cast<char*>(p);
  return reinterpret_cast<char*>(start);
}

}  // namespace zentu

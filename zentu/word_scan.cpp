// _strword: cuts Shift-JIS text into words, one word per call, in place, continuing where the
// last call left off.

#include "zentu/word_scan.h"

#include "zentu/word_cutting.h"
#include "zentu/zentu.h"

namespace zentu {
namespace {

// Where the next _strword(NULL) continues: a pointer into the caller's text, or null when no
// scan is in progress. One per process.
unsigned char* scan_position = nullptr;

}  // namespace

void ResetWordScan() { scan_position = nullptr; }

}  // namespace zentu

// The rule itself is CutNextWord's (word_cutting.h); this export keeps its position.
extern "C" ZENTU_API char* _strword(char* text) {
  return zentu::CutNextWord(text, zentu::scan_position);
}

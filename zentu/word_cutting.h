#ifndef ZENTU_WORD_CUTTING_H_
#define ZENTU_WORD_CUTTING_H_

namespace zentu {

// The word scanner's rule, with the scan position kept by the caller: the one implementation of
// what _strword does (zentu.h), which _strword runs with its one position per process and a
// program runs with a position of each scan's own, so that scans on several threads never meet.
// It is compiled into the library and into the programs that cut words on threads of their own.
//
// `text` is the text to scan (writable: separators after words become NUL bytes) or null to go
// on where `position` stands; `position` is the scan's position, null when no scan is in
// progress. Returns the next word, which may be empty (only separators were left), or null when
// no word is left; in that case a scan in progress is left as it was when `text` is a text that
// begins with NUL, and ended otherwise. When `end` is not null and a word is returned, *end is
// set to the word's end (the NUL that ends it), so that the caller need not measure it.
char* CutNextWord(char* text, unsigned char*& position, char** end = nullptr);

}  // namespace zentu

#endif  // ZENTU_WORD_CUTTING_H_

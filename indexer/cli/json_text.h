#ifndef INDEXER_CLI_JSON_TEXT_H_
#define INDEXER_CLI_JSON_TEXT_H_

#include <string>
#include <string_view>

namespace cli {

// Appends `text` to `out` as a JSON string, quotes included, so that any bytes give valid JSON
// in valid UTF-8: '"' and '\' are escaped, control characters below 0x20 become \b, \f, \n,
// \r, \t or \u00XX, well-formed UTF-8 is kept as it is, and every byte that does not belong to
// a well-formed UTF-8 sequence (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate, a value past U+10FFFF) becomes U+FFFD, one for each such byte.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace cli

#endif  // INDEXER_CLI_JSON_TEXT_H_

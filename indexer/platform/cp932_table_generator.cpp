// Writes the source of the CP932 decoding table (cp932_decoding_table.h) on stdout: every
// single byte and every pair of a lead byte and a second byte, decoded by the C library's
// iconv, which stays the authority on which byte sequences are characters and what they become.
// Run at build time; the program then decodes without loading iconv's module.

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Decoded {
  int length = 0;  // bytes taken; 0 when the input is no character; -1 when it ends inside one
  std::string utf8;
};

Decoded Decode(iconv_t descriptor, const std::string& input) {
  ::iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  char buffer[8];
  char* out = buffer;
  std::size_t out_left = sizeof buffer;
  const std::size_t result = ::iconv(descriptor, &in, &in_left, &out, &out_left);
  Decoded decoded;
  const auto consumed = static_cast<int>(input.size() - in_left);
  if (result == static_cast<std::size_t>(-1) && consumed == 0) {
    decoded.length = errno == EINVAL ? -1 : 0;
    return decoded;
  }
  decoded.length = consumed;
  decoded.utf8.assign(buffer, static_cast<std::size_t>(out - buffer));
  if (decoded.utf8.size() > 4) {
    std::fprintf(stderr, "cp932_table_generator: a character of more than 4 UTF-8 bytes\n");
    std::exit(1);
  }
  return decoded;
}

std::string CharacterText(const Decoded& decoded) {
  if (decoded.length <= 0) return "{}";
  std::string text =
      "{" + std::to_string(decoded.length) + ", " + std::to_string(decoded.utf8.size()) + ", {";
  for (std::size_t i = 0; i < decoded.utf8.size(); ++i) {
    if (i != 0) text += ", ";
    text += "'\\x";
    static const char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(decoded.utf8[i]);
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
    text += "'";
  }
  return text + "}}";
}

}  // namespace

int main() {
  iconv_t descriptor = ::iconv_open("UTF-8", "CP932");
  if (descriptor == reinterpret_cast<iconv_t>(-1)) {
    std::perror("cp932_table_generator: iconv_open(UTF-8, CP932)");
    return 1;
  }
  std::vector<std::string> kinds(256, "Kind::kInvalid");
  std::vector<std::string> singles(256, "{}");
  std::vector<int> row_of_lead(256, 0);
  std::vector<std::string> rows;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const Decoded decoded = Decode(descriptor, std::string(1, static_cast<char>(byte)));
    if (decoded.length == 1) {
      kinds[byte] = "Kind::kSingle";
      singles[byte] = CharacterText(decoded);
    } else if (decoded.length == -1) {
      // A byte that iconv finds cut short alone is the first of two.
      kinds[byte] = "Kind::kLead";
      std::string row = "    {{";
      for (int second = 0; second <= 0xFF; ++second) {
        std::string pair = {static_cast<char>(byte), static_cast<char>(second)};
        Decoded character = Decode(descriptor, pair);
        // Only the pair as a whole counts: a lead byte whose second byte is not valid after it
        // begins no character (the second byte then gets its own turn).
        if (character.length != 2) character = Decoded{};
        row += (second == 0 ? "" : ", ") + CharacterText(character);
      }
      rows.push_back(row + "}},\n");
      row_of_lead[byte] = static_cast<int>(rows.size());
    }
  }
  ::iconv_close(descriptor);
  if (rows.size() > 255) {
    std::fprintf(stderr, "cp932_table_generator: more lead bytes than a row index holds\n");
    return 1;
  }

  std::printf(
      "// Written by cp932_table_generator from the C library's iconv; not to be edited.\n");
  std::printf("#include \"platform/cp932_decoding_table.h\"\n\n");
  std::printf("namespace platform::cp932_table {\n\n");
  std::printf("const std::array<Kind, 256> kKinds = {{\n");
  for (int byte = 0; byte < 256; ++byte) std::printf("    %s,\n", kinds[byte].c_str());
  std::printf("}};\n\nconst std::array<Character, 256> kSingles = {{\n");
  for (int byte = 0; byte < 256; ++byte) std::printf("    %s,\n", singles[byte].c_str());
  std::printf("}};\n\nconst std::array<std::uint8_t, 256> kRowOfLead = {{\n");
  for (int byte = 0; byte < 256; ++byte) std::printf("    %d,\n", row_of_lead[byte]);
  std::printf("}};\n\nconst Row kRows[] = {\n");
  for (const std::string& row : rows) std::fputs(row.c_str(), stdout);
  std::printf("};\n\n}  // namespace platform::cp932_table\n");
  return std::ferror(stdout) ? 1 : 0;
}

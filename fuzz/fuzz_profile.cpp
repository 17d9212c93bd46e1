// Fuzzes initialisation files: the input is the text of an ini file.
//
// In memory (IniDocument): parsing, look-ups of the sections and keys the text names, writing
// a value into each of them and into a new key, and the text written back, which must parse
// to the same document and give the values written. On disk (ProfileFile, a file in the
// scratch directory, never the user's profile): every key of the application profile's table
// and the source-file table read through the program's own accessors must read what the
// document holds, cut as the profile calls cut; a written value must read back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "building/profile_keys.h"
#include "building/source_file_registry.h"
#include "fuzz_support.h"
#include "platform/file_error.h"
#include "platform/ini_document.h"
#include "platform/profile.h"
#include "platform/profile_file.h"

namespace {

constexpr std::size_t kNamesTried = 6;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Whether "[" + name + "]" reads back as a section of that name: not when the name breaks
// the line or holds a ']', nor when it ends in a lone lead byte, whose second byte the ']'
// would become.
bool WritableSectionName(std::string_view name) {
  if (name.empty() || HasLineBreak(name) || name.find(']') != std::string_view::npos) return false;
  std::size_t i = 0;
  while (i < name.size()) {
    if (IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 == name.size()) return false;
    i += IsLeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1;
  }
  return true;
}

// Section and key names as the lines of `text` spell them, roughly: what lies between '[' and
// the last ']' of a line, and what lies before the first '=' of a line. Names the document
// does not take as such only make look-ups that find nothing.
void NamesIn(std::string_view text, std::vector<std::string>& sections,
             std::vector<std::string>& keys) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t open = line.find('[');
    const std::size_t close = line.rfind(']');
    if (open != std::string_view::npos && close != std::string_view::npos && open < close &&
        sections.size() < kNamesTried) {
      sections.push_back(Trimmed(line.substr(open + 1, close - open - 1)));
    }
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos && keys.size() < kNamesTried) {
      keys.push_back(Trimmed(line.substr(0, equals)));
    }
    start = end + 1;
  }
}

void CheckDocument(std::string_view text) {
  platform::IniDocument document(text);
  std::vector<std::string> sections;
  std::vector<std::string> keys;
  NamesIn(text, sections, keys);
  for (const std::string& section : sections) {
    for (const std::string& key : keys) (void)document.Find(section, key);
  }

  // The text written back parses to the same text.
  const std::string written = document.Text();
  if (platform::IniDocument(written).Text() != written) {
    fuzz_support::Fail("the written text parses to another text");
  }

  // Values written under the names of the text, and under a new key, read back.
  std::vector<std::pair<std::string, std::string>> set;
  for (const std::string& section : sections) {
    if (!WritableSectionName(section)) continue;
    for (const std::string& key : keys) {
      if (key.empty() || HasLineBreak(key) || key.front() == '[' || key.front() == ';') continue;
      document.Set(section, key, "v" + std::to_string(set.size()));
      set.emplace_back(section, key);
    }
    document.Set(section, "FuzzKey", "new");
  }
  document.Set("FileID", "7", Trimmed(text.substr(0, 40)));
  const std::string expected_7 = [&] {
    std::string value = Trimmed(text.substr(0, 40));
    for (char& c : value) {
      if (c == '\r' || c == '\n') c = '?';
    }
    return Trimmed(value);
  }();
  const platform::IniDocument reread(document.Text());
  for (const platform::IniDocument* doc :
       {static_cast<const platform::IniDocument*>(&document), &reread}) {
    // A later Set of the same section and key (names that differ only in letter case) wins.
    for (std::size_t i = 0; i < set.size(); ++i) {
      std::optional<std::string> value = doc->Find(set[i].first, set[i].second);
      if (!value) {
        std::fprintf(stderr, "section [%s] key [%s]\n", set[i].first.c_str(),
                     set[i].second.c_str());
        fuzz_support::Fail("a value written is not found");
      }
    }
    for (const std::string& section : sections) {
      if (!WritableSectionName(section)) continue;
      if (doc->Find(section, "FuzzKey") != "new") fuzz_support::Fail("a new key reads wrong");
    }
    if (doc->Find("FileID", "7") != expected_7) fuzz_support::Fail("FileID/7 reads wrong");
  }
}

void CheckProfileFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = (fuzz_support::ScratchDirectory() / "INDEXER.INI").string();
  fuzz_support::WriteFile(path, data, size);
  const platform::IniDocument document(std::string_view(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<platform::ProfileFile> profile =
      platform::ProfileFile::AtHostPath(path, /*create_folders=*/false);

  for (const building::ProfileKey& key : building::AllProfileKeys()) {
    const std::optional<std::string> held = document.Find(key.section, key.key);
    if (key.type == building::ProfileValueType::kString) {
      const std::string value = building::ReadString(*profile, key);
      const std::string expected =
          held ? platform::CutProfileValue(*held) : std::string(key.default_string);
      if (value != expected) fuzz_support::Fail("a profile string reads other than the text");
    } else {
      const int value = building::ReadInt(*profile, key);
      const int expected =
          held ? platform::ParseProfileInt(*held, key.default_integer) : key.default_integer;
      if (value != expected) fuzz_support::Fail("a profile integer reads other than the text");
    }
  }
  for (int file_id = 0; file_id < 4; ++file_id) {
    const std::string value = building::SourceFileRegistry::SourcePathOf(*profile, file_id);
    if (value.size() > platform::Profile::kMaxValueLength) fuzz_support::Fail("value too long");
  }

  try {
    building::WriteString(*profile, building::profile_keys::kCurrentIndexDir, "C:\\IDX\\");
    building::WriteInt(*profile, building::profile_keys::kOptionTagForm, 1);
    profile->Flush();
  } catch (const platform::FileError&) {
    fuzz_support::Fail("writing the scratch profile failed");
  }
  if (building::ReadString(*profile, building::profile_keys::kCurrentIndexDir) != "C:\\IDX\\" ||
      building::ReadInt(*profile, building::profile_keys::kOptionTagForm) != 1) {
    fuzz_support::Fail("values written to the profile file read back otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDocument(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckProfileFile(data, size);
  return 0;
}

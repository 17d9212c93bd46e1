#ifndef INDEXER_QUERY_ENTRY_TYPE_FILTER_H_
#define INDEXER_QUERY_ENTRY_TYPE_FILTER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace query {

// The kinds of entry a search can keep (store/index_format.h, entry_type), by the names the
// command line gives them and the labels of the search dialog's boxes (UTF-8):
//   general           0  head words of English-Japanese entries, words of generic files, and
//                        words of bilingual or Japanese-English files before their first " : "
//   star              2  English-Japanese lines that begin with "* "
//   bilingual         3  bilingual corpus text after " : "
//   japanese-english  4  Japanese-English glosses after " : "
struct EntryTypeName {
  std::string_view name;
  std::uint8_t type;
  std::string_view label;
};
inline constexpr std::array<EntryTypeName, 4> kEntryTypeNames = {{
    {"general", 0, "一般 (見出し語・汎用)"},
    {"star", 2, "* で始まる行"},
    {"bilingual", 3, "ﾊﾞｲﾘﾝｶﾞﾙ (例文)"},
    {"japanese-english", 4, "和英 (訳語)"},
}};

// The entry type named `name` on the command line; nothing for another name.
inline std::optional<std::uint8_t> EntryTypeNamed(std::string_view name) {
  for (const EntryTypeName& entry : kEntryTypeNames) {
    if (entry.name == name) return entry.type;
  }
  return std::nullopt;
}

// Which kinds of entry a search keeps. By default every occurrence is kept, whatever its type
// (an index file may hold any value); once a kind is chosen, only the chosen kinds are.
class EntryTypeFilter {
 public:
  EntryTypeFilter() = default;

  void Keep(std::uint8_t type) {
    chosen_ = true;
    kept_[type >> 6] |= std::uint64_t{1} << (type & 63);
  }
  bool Keeps(std::uint8_t type) const {
    return !chosen_ || (kept_[type >> 6] >> (type & 63) & 1) != 0;
  }
  bool chosen() const { return chosen_; }

 private:
  bool chosen_ = false;
  std::array<std::uint64_t, 4> kept_{};
};

}  // namespace query

#endif  // INDEXER_QUERY_ENTRY_TYPE_FILTER_H_

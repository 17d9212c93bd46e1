#ifndef INDEXER_BUILDING_BUILD_MODE_H_
#define INDEXER_BUILDING_BUILD_MODE_H_

#include <cstdint>

namespace building {

// The mode of the file selection dialog and of the build it starts: the Japanese-English build
// or the generic build. The numbers are those the dialog keeps in its m_mode.
enum class BuildMode : std::int32_t {
  kJapaneseEnglish = 0,
  kGeneric = 1,
};

}  // namespace building

#endif  // INDEXER_BUILDING_BUILD_MODE_H_

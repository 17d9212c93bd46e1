#ifndef INDEXER_SHELL_RECENT_FILE_LIST_H_
#define INDEXER_SHELL_RECENT_FILE_LIST_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace shell {

// The recent-file list of the File menu: at most four paths, the most recent first, kept in the
// application profile under "Recent File List", keys "File1" to "File4". A path opened or saved
// again moves to the front (paths are compared with ASCII letter case ignored, as the system's
// file names are).
class RecentFileList {
 public:
  static constexpr int kSize = 4;

  // Reads "File1".."File4"; empty values and repeated paths are skipped.
  void Load(platform::Profile& profile);
  // Writes "File1".."File4": the entries in order, then empty values for the unused keys.
  void Save(platform::Profile& profile) const;

  void Add(std::string_view path);
  void Remove(std::size_t index);

  const std::vector<std::string>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  // The menu text of entry `index`: its number as an access key, a space and the path
  // ("&1 C:\TEXT\RESULT.TXT"); a "&" in the path is doubled. Code page 932.
  std::string MenuText(std::size_t index) const;

 private:
  bool Contains(std::string_view path) const;

  std::vector<std::string> entries_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_RECENT_FILE_LIST_H_

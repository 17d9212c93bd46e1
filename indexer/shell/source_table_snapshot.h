#ifndef INDEXER_SHELL_SOURCE_TABLE_SNAPSHOT_H_
#define INDEXER_SHELL_SOURCE_TABLE_SNAPSHOT_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/profile.h"

namespace shell {

// The source-file table of one profile as it was when taken: "FileID" 0 to 199 (every ID a
// build can register) and "Length"/"MaxFullPath" and "MaxFilename". A build registers its
// source files before it knows whether it will make an index; when it made none, Restore puts
// back what it overwrote, so that the previous index's file IDs still name its own source
// files. Keys whose value is as taken are not written; a key absent when taken is written
// empty (a profile cannot delete a key, and an empty path reads as no file).
class SourceTableSnapshot {
 public:
  explicit SourceTableSnapshot(platform::Profile& profile);

  // Writes back what changed and flushes the profile when anything was written.
  void Restore(platform::Profile& profile) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::optional<std::string> value;  // nothing: absent
  };
  std::vector<Entry> entries_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_SOURCE_TABLE_SNAPSHOT_H_

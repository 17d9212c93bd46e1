#ifndef INDEXER_SHELL_INDEX_DIRECTORY_LOCK_H_
#define INDEXER_SHELL_INDEX_DIRECTORY_LOCK_H_

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/profile.h"
#include "platform/profile_lock.h"
#include "ui/user_interface.h"

namespace shell {

// The locks of the commands on an index, so that nothing is lost or mixed between processes:
//   - Every command that writes an index (the three builds, merge, word list, dump) holds, for
//     its whole run, the writer lock of the application profile (platform/profile_lock.h: the
//     profile's "FileID" table describes one index, so one profile serves one writer at a
//     time), then the writer lock of every index directory it works in
//     (platform/directory_lock.h). It reads each directory value of the profile once, after
//     taking the profile's lock, and carries it to its end: it never writes into a directory
//     it did not lock. Another writer through the same profile or in the same directory
//     refuses it at once (platform::InUseError), before anything is written.
//   - The test search holds both as a reader while it reads: while a writer holds one it waits,
//     up to kLockWait, and then refuses (platform::InUseError). So it lists lines of the index
//     before a rebuild or after it, never of a mixture.
//   - A writer whose profile or directory searches are reading waits for them, up to
//     kLockWait, and then refuses.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// The writer locks a command holds (see above), taken one by one; released when the object
// goes. Within one process the locks are shared, so a front end may take them before it saves
// a dialog's values and the command it runs takes them again.
class WriterLocks {
 public:
  WriterLocks() = default;

  // Takes the profile's writer lock (nothing when the profile is no file on disk).
  explicit WriterLocks(platform::Profile& profile);

  // Takes the writer lock of `directory` (a program path as the profile keeps it; empty for the
  // current directory) with LockIndexDirectory below, and keeps it.
  void Add(std::string_view directory);

  // Whether taking the locks finished a consolidation that had been killed while it deleted
  // the partial index files it had put into the index (LockIndexDirectory).
  bool finished_consolidation() const { return finished_consolidation_; }

 private:
  platform::ProfileLock profile_;
  std::vector<platform::DirectoryLock> directories_;
  bool finished_consolidation_ = false;
};

// Where a consolidation writes: the index directory "Current"/"IndexDir" and the merged-file
// name "Current"/"MergedFilename", read once from `profile` under the profile's writer lock
// that `locks` holds, with the index directory's writer lock added to `locks`. A command uses
// them to its end, whatever another process writes into the profile meanwhile.
struct ConsolidationTarget {
  std::string index_directory;
  std::string merged_filename;
};
ConsolidationTarget LockConsolidationTarget(platform::Profile& profile, WriterLocks& locks);

// What a command that writes into an index directory does before it touches any file there:
// refuses a path whose upper-cased form names more than one host directory
// (platform::AmbiguousPathError), locks the directory for writing, and removes or finishes what
// a process killed while it worked there left behind: temporaries of atomic replacements, the
// spill files of a consolidation, and the partial index files that a consolidation had already
// put into the index when it was killed (store/consumed_partial_files.h); `finished`, when
// given, is set when it did that. Throws platform::InUseError (platform::DirectoryInUseError for
// another writer) when the directory is in use, platform::FileError when what was left cannot
// be finished.
platform::DirectoryLock LockIndexDirectory(std::string_view directory, bool* finished = nullptr);

// The same for a dialog whose OK starts a build, which must not throw through the window
// system's event loop: takes the profile's writer lock and that of `directory` into `locks`
// and returns true, or shows why it cannot (the refusal, or another file error, in Japanese:
// file_error_text.h) on `ui` and returns false, so that the dialog ends without saving anything.
bool LockForBuildFromDialog(platform::Profile& profile, std::string_view directory,
                            ui::UserInterface& ui, WriterLocks& locks);

// The reader locks of a search (see above), taken one by one: the profile's first, so that
// the index directory read from it afterwards ("Current"/"IndexDir") stays what it names until
// the search ends, then that directory's.
class SearchLocks {
 public:
  explicit SearchLocks(platform::Profile& profile);

  // The index directory the search reads, as the profile named it under its lock.
  const std::string& index_directory() const { return index_directory_; }

 private:
  platform::ProfileLock profile_;
  std::string index_directory_;
  platform::DirectoryLock directory_;
};

}  // namespace shell

#endif  // INDEXER_SHELL_INDEX_DIRECTORY_LOCK_H_

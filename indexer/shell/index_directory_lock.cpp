/*
 * Takes and holds the locks that the index commands need. A WriterLocks takes the profile's writer
 * lock when it is built; each Add then locks one directory through LockIndexDirectory, which, once
 * it holds the lock, clears what a killed writer left there and finishes its consumed partial
 * files. LockForBuildFromDialog builds the locks in a local object and turns any FileError into a
 * warning message. SearchLocks takes reader locks in member order: the profile first, then the
 * index directory read from it under that lock.
 */
#include "shell/index_directory_lock.h"

#include "building/profile_keys.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/host_path.h"
#include "shell/file_error_text.h"
#include "store/consolidation.h"
#include "store/consumed_partial_files.h"

namespace shell {

WriterLocks::WriterLocks(platform::Profile& profile)
    : profile_(platform::ProfileLock::Acquire(profile, kLockWait)) {}

void WriterLocks::Add(std::string_view directory) {
  bool finished = false;
  directories_.push_back(LockIndexDirectory(directory, &finished));
  // The flag stays true once any added directory finished a consolidation, so a later Add cannot
  // clear it.
  finished_consolidation_ = finished_consolidation_ || finished;
}

platform::DirectoryLock LockIndexDirectory(std::string_view directory, bool* finished) {
  // The partial index files of a build are named upper-cased: a directory whose upper-cased
  // path names two would take them into the other one.
  platform::RefuseNameClash(directory);
  platform::DirectoryLock lock = platform::DirectoryLock::Acquire(directory, kLockWait);
  // Leftovers are removed or finished only after this process holds the directory's writer lock.
  if (lock.held()) {
    platform::RemoveStaleTemporaries(directory);
    store::RemoveSpillFiles(directory);
    const bool found = store::FinishConsumedPartialFiles(directory).has_value();
    if (finished != nullptr) *finished = found;
  }
  return lock;
}

bool LockForBuildFromDialog(platform::Profile& profile, std::string_view directory,
                            ui::UserInterface& ui, WriterLocks& locks) {
  try {
    WriterLocks taken(profile);
    taken.Add(directory);
    // The locks are moved in only when both were taken, so a failure leaves the caller's `locks`
    // as they were.
    locks = std::move(taken);
  } catch (const platform::FileError& error) {
    ui.ShowMessage(FileErrorMessage(error), ui::MessageIcon::kWarning);
    return false;
  }
  return true;
}

SearchLocks::SearchLocks(platform::Profile& profile)
    : profile_(platform::ProfileLock::AcquireForReading(profile, kLockWait)),
      index_directory_(building::ReadString(profile, building::profile_keys::kCurrentIndexDir)),
      directory_(platform::DirectoryLock::AcquireForReading(index_directory_, kLockWait)) {}

ConsolidationTarget LockConsolidationTarget(platform::Profile& profile, WriterLocks& locks) {
  ConsolidationTarget target{
      building::ReadString(profile, building::profile_keys::kCurrentIndexDir),
      building::ReadString(profile, building::profile_keys::kMergedFilename)};
  locks.Add(target.index_directory);
  return target;
}

}  // namespace shell

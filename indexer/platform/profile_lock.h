#ifndef INDEXER_PLATFORM_PROFILE_LOCK_H_
#define INDEXER_PLATFORM_PROFILE_LOCK_H_

#include <chrono>
#include <string>

#include "platform/process_lock.h"
#include "platform/profile.h"

namespace platform {

// The lock of an application profile (process_lock.h). The profile's "FileID" table describes
// one index, so one profile serves one writer at a time: every command that builds, merges,
// writes a word list or dumps holds it as a writer for its whole run, and a search holds it as
// a reader while it maps file IDs to source paths. Its files lie beside the profile file:
// "." + name + ".writer-lock" and "." + name + ".read-lock" (".INDEXER.INI.writer-lock").
// A profile that is no file on disk (Profile::HostPathForLocks() is empty) is not locked. The
// folder of the profile is created for a writer when it is missing, as the profile's own
// writes would create it.
class ProfileLock {
 public:
  // Throws InUseError at once when another process writes through the profile (the text names
  // the profile by its host path), and when searches still read through it after
  // `wait_for_readers`.
  static ProfileLock Acquire(Profile& profile, std::chrono::milliseconds wait_for_readers);
  // Waits up to `wait` while another process writes through the profile; then throws
  // InUseError, whose text names the profile and says how long the wait was.
  static ProfileLock AcquireForReading(Profile& profile, std::chrono::milliseconds wait);

  ProfileLock() = default;  // holds nothing
  bool held() const { return lock_.held(); }

 private:
  explicit ProfileLock(ProcessLock lock) : lock_(std::move(lock)) {}
  ProcessLock lock_;
};

}  // namespace platform

#endif  // INDEXER_PLATFORM_PROFILE_LOCK_H_

/*
 * Takes the writer or reader lock of an application profile through ProcessLock and turns any
 * outcome other than kHeld into an InUseError. Its two lock files lie beside the profile file.
 * Both acquirers first ask the profile for its host path; an empty path yields a ProfileLock that
 * holds nothing. Only the writer creates the profile's folder beforehand. Every refusal names the
 * profile by its host path, converted by Utf8ToCp932.
 */
#include "platform/profile_lock.h"

#include <filesystem>
#include <system_error>

#include "platform/code_page.h"
#include "platform/directory_lock.h"

namespace platform {
namespace {

// For "/home/u/.config/indexer/INDEXER.INI" the folder is "/home/u/.config/indexer" and the lock
// files are ".INDEXER.INI.writer-lock" and ".INDEXER.INI.read-lock". A bare file name gives an
// empty folder.
ProcessLock::Place PlaceOf(const std::string& host_path) {
  const std::filesystem::path path(host_path);
  const std::string name = path.filename().string();
  return {path.parent_path().string(), "." + name + ".writer-lock", "." + name + ".read-lock"};
}

// How the refusals name the profile: its host path, in the program's code page.
std::string Named(const std::string& host_path) { return Utf8ToCp932(host_path); }

}  // namespace

ProfileLock ProfileLock::Acquire(Profile& profile, std::chrono::milliseconds wait_for_readers) {
  const std::string host_path = profile.HostPathForLocks();
  // An empty path means the profile is no file on disk, so nothing is locked and held() of the
  // result is false.
  if (host_path.empty()) return ProfileLock();
  const ProcessLock::Place place = PlaceOf(host_path);
  std::error_code ignored;  // a folder that cannot be made is not locked, and not written
  // Skipped for a bare file name, whose parent path is empty and names no folder to make.
  if (!place.host_folder.empty()) std::filesystem::create_directories(place.host_folder, ignored);
  ProcessLock::Outcome outcome;
  ProcessLock lock = ProcessLock::AcquireForWriting(place, wait_for_readers, outcome);
  // A writer at work is reported with a zero wait because the writer is refused at once. Readers
  // still at work are reported with the wait that ran out.
  switch (outcome) {
    case ProcessLock::Outcome::kHeld:
      break;
    case ProcessLock::Outcome::kWriterAtWork:
      throw InUseError(Named(host_path), InUseError::Subject::kProfile, InUseError::Holder::kWriter,
                       std::chrono::milliseconds{0},
                       "another build, merge, word list or dump is using the profile " +
                           Named(host_path) + "; try again when it has finished");
    case ProcessLock::Outcome::kReadersAtWork:
      throw InUseError(Named(host_path), InUseError::Subject::kProfile,
                       InUseError::Holder::kReaders, wait_for_readers,
                       "searches are still reading through the profile " + Named(host_path) +
                           " after " + DescribeWait(wait_for_readers) +
                           "; try again when they have finished");
  }
  return ProfileLock(std::move(lock));
}

ProfileLock ProfileLock::AcquireForReading(Profile& profile, std::chrono::milliseconds wait) {
  const std::string host_path = profile.HostPathForLocks();
  if (host_path.empty()) return ProfileLock();
  ProcessLock::Outcome outcome;
  ProcessLock lock = ProcessLock::AcquireForReading(PlaceOf(host_path), wait, outcome);
  // Every outcome but kHeld is reported as a writer holding the profile, with the whole wait
  // given.
  if (outcome != ProcessLock::Outcome::kHeld) {
    throw InUseError(Named(host_path), InUseError::Subject::kProfile, InUseError::Holder::kWriter,
                     wait,
                     "a build, merge, word list or dump is using the profile " + Named(host_path) +
                         " (waited " + DescribeWait(wait) + "); try again when it has finished");
  }
  return ProfileLock(std::move(lock));
}

}  // namespace platform

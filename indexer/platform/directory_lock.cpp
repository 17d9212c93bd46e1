/*
 * Turns the generic process lock into the lock of an index directory. PlaceOf resolves the program
 * path to a host directory and pairs it with the writer and reader lock file names; each
 * acquisition then maps the lock's outcome onto an error whose text names the directory and the
 * wait. A writer held elsewhere gives DirectoryInUseError, readers still at work after the wait
 * give InUseError.
 */
#include "platform/directory_lock.h"

#include "platform/host_path.h"

namespace platform {
namespace {

// Used only in messages, so an empty prefix still reads as a name.
std::string Named(std::string_view directory) {
  return directory.empty() ? std::string("(the current directory)") : std::string(directory);
}

ProcessLock::Place PlaceOf(std::string_view directory) {
  return {ResolveHostPath(directory), std::string(DirectoryLock::kLockFileName),
          std::string(DirectoryLock::kReadLockFileName)};
}

}  // namespace

DirectoryLock DirectoryLock::Acquire(std::string_view directory,
                                     std::chrono::milliseconds wait_for_readers) {
  ProcessLock::Outcome outcome;
  ProcessLock lock = ProcessLock::AcquireForWriting(PlaceOf(directory), wait_for_readers, outcome);
  // Only kHeld falls through to the return; a writer elsewhere and lingering readers throw
  // different errors, and only the readers' message states the wait.
  switch (outcome) {
    case ProcessLock::Outcome::kHeld:
      break;
    case ProcessLock::Outcome::kWriterAtWork:
      throw DirectoryInUseError(std::string(directory));
    case ProcessLock::Outcome::kReadersAtWork:
      throw InUseError(std::string(directory), InUseError::Subject::kIndexDirectory,
                       InUseError::Holder::kReaders, wait_for_readers,
                       "searches are still reading the index directory " + Named(directory) +
                           " after " + DescribeWait(wait_for_readers) +
                           "; try again when they have finished");
  }
  return DirectoryLock(std::move(lock));
}

DirectoryLock DirectoryLock::AcquireForReading(std::string_view directory,
                                               std::chrono::milliseconds wait) {
  ProcessLock::Outcome outcome;
  ProcessLock lock = ProcessLock::AcquireForReading(PlaceOf(directory), wait, outcome);
  if (outcome != ProcessLock::Outcome::kHeld) {
    throw InUseError(std::string(directory), InUseError::Subject::kIndexDirectory,
                     InUseError::Holder::kWriter, wait,
                     "a build, merge, word list or dump is writing in the index directory " +
                         Named(directory) + " (waited " + DescribeWait(wait) +
                         "); try again when it has finished");
  }
  return DirectoryLock(std::move(lock));
}

// Reports a zero wait, as Acquire throws this when it meets another writer rather than after
// waiting for one.
DirectoryInUseError::DirectoryInUseError(std::string directory)
    : InUseError(directory, Subject::kIndexDirectory, Holder::kWriter, std::chrono::milliseconds{0},
                 "another build, merge, word list or dump is running in the index directory " +
                     Named(directory) + "; try again when it has finished") {}

}  // namespace platform

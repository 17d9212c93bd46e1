#ifndef INDEXER_PLATFORM_FILE_H_
#define INDEXER_PLATFORM_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// An open file of the host, named by a program path (see host_path.h). Unbuffered: the archive
// and the text reader put their own large buffers in front of it.
//
// Every failure throws FileError naming the program path, except TryOpenForReading, which
// reports failure by its empty result. Directories and other non-regular files are never opened
// as files. A File is movable, not copyable; destroying an open file closes it without reporting
// errors (call Close() to learn of them).
//
// Replacing files: CreateReplacing() writes into a temporary file in the same folder as the
// target; Commit() makes it the target in one rename, so readers never see a half-written file.
// A replacing file destroyed or closed without Commit() removes its temporary and leaves the
// target as it was. The new file keeps the permission bits of the file it replaces.
class File {
 public:
  static File OpenForReading(std::string_view path);
  static std::optional<File> TryOpenForReading(std::string_view path);
  // Creates the file, or truncates it when it exists.
  static File Create(std::string_view path);
  static File CreateReplacing(std::string_view path);

  // The same for a file named directly by its host path (UTF-8, no resolution), such as the
  // application profile in the user's configuration folder; `path` is how errors name it.
  static std::optional<File> TryOpenHostFileForReading(std::string host_path, std::string path);
  static File CreateReplacingHostFile(std::string host_path, std::string path);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Reads up to `size` bytes; returns 0 only at the end of the file.
  std::size_t ReadSome(void* buffer, std::size_t size);
  // Reads up to `size` bytes from `offset` bytes into the file, leaving the file position as it
  // was; returns 0 only at or beyond the end of the file.
  std::size_t ReadSomeAt(void* buffer, std::size_t size, std::uint64_t offset);
  // Reads exactly `size` bytes from `offset` bytes into the file, leaving the file position as
  // it was; throws EndOfFileError when the file ends first.
  void ReadExactlyAt(void* buffer, std::size_t size, std::uint64_t offset);
  void WriteAll(const void* data, std::size_t size);
  // Writes `size` bytes at `offset` bytes into the file, leaving the file position as it was.
  void WriteAllAt(const void* data, std::size_t size, std::uint64_t offset);
  // Positions the file `offset` bytes from its start.
  void SeekTo(std::uint64_t offset);
  void Close();
  // For a file made by CreateReplacing: writes it to disk, closes it, renames it over the
  // target and writes the directory to disk, so that after a system crash the target is the
  // whole new file. Throws FileError when any of that fails (the temporary is removed when the
  // rename has not happened; a failure to write the directory comes after it).
  void Commit();
  // Commit() without writing the file to disk first: the rename is as atomic for every reader,
  // but after a system crash the target may hold the old file or an empty or partial new one.
  // For files the program can make again, where a flush per file would only cost time. The
  // system is asked to start writing the file to disk meanwhile, without waiting for it, so that
  // the one flush that later makes many such files durable (SyncFileSystemOf) finds little left.
  void CommitWithoutSync();

  bool is_open() const { return fd_ >= 0; }
  // The program path the file was opened with.
  const std::string& path() const { return path_; }

 private:
  File(int fd, std::string path, std::string host_path, std::string temporary_host_path);
  void Release() noexcept;
  void CommitReplacement(bool sync);

  int fd_ = -1;
  std::string path_;
  std::string host_path_;
  std::string temporary_host_path_;  // non-empty for a replacing file until Commit()
};

// Defers the flushes of Commit() on this thread for its lifetime: a replacement is put in place
// as at once as ever (every reader, in this process or another, sees the new file), but written
// to disk only by Sync(), once per file replaced (its last contents) and once per folder,
// however often it was replaced meanwhile. A command that writes the same few files again and
// again (a build registers each source file in two profiles) so pays a constant number of flushes
// instead of two per write; until Sync() a system crash may leave such a file as it was before,
// or, on a file system that does not write a renamed file's data before the rename (ext4 does
// by default, auto_da_alloc), empty. The destructor syncs what is left and passes errors over.
class ScopedDeferredSync {
 public:
  ScopedDeferredSync();
  ~ScopedDeferredSync();
  ScopedDeferredSync(const ScopedDeferredSync&) = delete;
  ScopedDeferredSync& operator=(const ScopedDeferredSync&) = delete;

  // Writes each file replaced since the last Sync() and its folder to disk. Throws FileError.
  void Sync();

 private:
  friend class File;
  void Deferred(const std::string& host_path, const std::string& path);

  ScopedDeferredSync* previous_;
  // Host path of each file replaced, with the program path errors name it by.
  std::vector<std::pair<std::string, std::string>> files_;
};

// Deletes a file; throws FileError when it cannot.
void DeleteFile(std::string_view path);

// Writes to disk everything the system still holds in memory for the file system that holds
// the directory `directory_path` (a program path; empty for the current directory). Throws
// FileError when that fails. One call makes many files written without a flush durable, before
// the files they were made from are deleted.
void SyncFileSystemOf(std::string_view directory_path);

// Removes from the directory named by the program path `directory` the temporaries of
// replacements (CreateReplacing) that a process which has ended left behind, as a killed one
// does. A temporary is named after its target and its process ("." + target name + ".tmp-" +
// process ID + "-" + 8 hex digits), so those of a live process, this one included, stay.
// Errors are passed over: what cannot be removed now is removed another time.
void RemoveStaleTemporaries(std::string_view directory);

// Whether a regular file exists under the program path.
bool FileExists(std::string_view path);

// The size in bytes of the regular file under the program path; nothing when there is none.
std::optional<std::uint64_t> FileSize(std::string_view path);

// What tells a regular file apart from another of the same name made later: its size, its
// inode number and the time of its last modification (nanoseconds since the epoch).
struct FileIdentity {
  std::uint64_t size = 0;
  std::uint64_t inode = 0;
  std::int64_t modified_ns = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of the regular file under the program path; nothing when there is none.
std::optional<FileIdentity> IdentityOf(std::string_view path);

}  // namespace platform

#endif  // INDEXER_PLATFORM_FILE_H_

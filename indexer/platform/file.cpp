/*
 * Lets the program use files named by its own paths, resolved to host paths, through a File that
 * owns one descriptor and retries reads and writes interrupted by EINTR. A replacing file is
 * written under a hidden temporary name beside its target, and a commit renames it over the
 * target; closing or destroying it uncommitted unlinks the temporary and leaves the target as it
 * was. While a ScopedDeferredSync lives on the thread, Commit renames at once and leaves the
 * flushes of file and folder to the end of that scope. RemoveStaleTemporaries deletes temporaries
 * whose names carry the ID of a process that has ended.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/file_error.h"
#include "platform/host_path.h"

namespace platform {
namespace {

// Opens a host file for reading and makes sure it is a regular file. Returns -1 with errno set.
int OpenRegularForReading(const std::string& host_path) {
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // errno is saved because close may overwrite the fstat error the caller reports.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    // A directory reports EISDIR and any other non-regular file, such as a FIFO, EINVAL, so
    // OpenForReading's FileError names the reason.
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  return fd;
}

// Opens the host file or directory `host_path` with `flags` and writes it to disk. Returns
// false with errno set.
bool SyncHostPath(const std::string& host_path, int flags) {
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // Saved before close so that a failed fsync's errno reaches the caller.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

// Writes the directory that holds `host_path` to disk, so that a rename into it survives a
// system crash. Returns false with errno set.
bool SyncDirectoryOf(const std::string& host_path) {
  const std::string::size_type slash = host_path.rfind('/');
  // Examples: "a/b" gives "a", "/x" gives "/", and "x" gives the current directory ".".
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : host_path.substr(0, slash);
  return SyncHostPath(folder, O_DIRECTORY);
}

// TemporaryNameBeside writes this mark and ProcessOfTemporary parses it back, so both must agree
// on the layout.
constexpr std::string_view kTemporaryMark = ".tmp-";

// The name of a replacement's temporary: "." + target name + ".tmp-" + PID + "-" + 8 hex digits.
std::string TemporaryNameBeside(const std::string& host_path) {
  // One generator per thread: the workers of a build make replacements side by side.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::string::size_type slash = host_path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : host_path.substr(0, slash + 1);
  char suffix[32];
  // Masking to 32 bits and printing with %08llx always gives exactly eight lowercase hex digits,
  // as ProcessOfTemporary requires. Example: "/d/A.DAT" in process 1234 becomes
  // "/d/.A.DAT.tmp-1234-0123abcd".
  std::snprintf(suffix, sizeof suffix, "%s%d-%08llx", kTemporaryMark.data(),
                static_cast<int>(::getpid()),
                static_cast<unsigned long long>(generator() & 0xffffffffULL));
  std::string base = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  return folder + "." + base + suffix;
}

// The process that made the temporary `name`, or 0 when `name` is no temporary's name.
pid_t ProcessOfTemporary(std::string_view name) {
  constexpr std::size_t kHexDigits = 8;
  // The shortest temporary is 16 bytes: the dot, ".tmp-", one PID digit, "-" and eight hex digits.
  // Names without the leading dot are never taken, so "$$TMP$$.C.tmp-…" stays.
  if (name.size() < 1 + kTemporaryMark.size() + 1 + 1 + kHexDigits || name[0] != '.') return 0;
  const std::string_view hex = name.substr(name.size() - kHexDigits);
  // Only lowercase digits pass, as %llx writes them; "-0123abcdx" fails here because its last
  // eight bytes hold an 'x'.
  if (hex.find_first_not_of("0123456789abcdef") != std::string_view::npos) return 0;
  name.remove_suffix(kHexDigits);
  if (name.back() != '-') return 0;
  name.remove_suffix(1);
  // The last mark is taken, so a target name that itself contains ".tmp-" still parses.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos) return 0;
  const std::string_view digits = name.substr(mark + kTemporaryMark.size());
  // At most nine digits keeps the sum below 1000000000, inside a 32-bit pid_t; "x1234" fails the
  // digit test.
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  pid_t pid = 0;
  for (const char digit : digits) pid = pid * 10 + (digit - '0');
  return pid;
}

// The deferral of flushes on this thread, if one lives.
thread_local ScopedDeferredSync* deferred_sync = nullptr;

// Writes the host file `host_path` to disk. Returns false with errno set.
bool SyncHostFile(const std::string& host_path) { return SyncHostPath(host_path, 0); }

}  // namespace

// Scopes form a per-thread stack: the innermost one collects commits and restores the previous one
// when it ends.
ScopedDeferredSync::ScopedDeferredSync() : previous_(deferred_sync) { deferred_sync = this; }

ScopedDeferredSync::~ScopedDeferredSync() {
  deferred_sync = previous_;
  try {
    Sync();
  } catch (const FileError&) {
    // Each replacement is in place; only its flush failed, which nothing more can mend here.
  }
}

void ScopedDeferredSync::Deferred(const std::string& host_path, const std::string& path) {
  // A file committed twice in one scope is flushed once.
  for (const auto& file : files_) {
    if (file.first == host_path) return;
  }
  files_.emplace_back(host_path, path);
}

void ScopedDeferredSync::Sync() {
  std::vector<std::pair<std::string, std::string>> files;
  // Taking the list first empties files_ whatever happens, so each deferred file is attempted at
  // most once, even if a flush throws.
  files.swap(files_);
  std::vector<std::string> folders;
  for (const auto& [host_path, path] : files) {
    if (!SyncHostFile(host_path)) throw FileError(path, "write to disk", errno);
    const std::string::size_type slash = host_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
    bool synced = false;
    // Each folder is flushed once: three files committed in "/d/" cost three file flushes and one
    // folder flush.
    for (const std::string& done : folders) synced = synced || done == folder;
    if (synced) continue;
    folders.push_back(folder);
    if (!SyncDirectoryOf(host_path)) throw FileError(path, "write to disk", errno);
  }
}

// An empty temporary path marks a plain file; a non-empty one marks an uncommitted replacement of
// host_path.
File::File(int fd, std::string path, std::string host_path, std::string temporary_host_path)
    : fd_(fd),
      path_(std::move(path)),
      host_path_(std::move(host_path)),
      temporary_host_path_(std::move(temporary_host_path)) {}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      host_path_(std::move(other.host_path_)),
      temporary_host_path_(std::move(other.temporary_host_path_)) {
  // Cleared so that the moved-from object's destructor neither closes the descriptor nor unlinks
  // the temporary now owned here.
  other.temporary_host_path_.clear();
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // This file's descriptor and any uncommitted temporary are dropped before taking over the
    // other's.
    Release();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    host_path_ = std::move(other.host_path_);
    temporary_host_path_ = std::move(other.temporary_host_path_);
    other.temporary_host_path_.clear();
  }
  return *this;
}

File::~File() { Release(); }

void File::Release() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  // A committed replacement has cleared this path, so only an uncommitted temporary is unlinked.
  if (!temporary_host_path_.empty()) {
    ::unlink(temporary_host_path_.c_str());
    temporary_host_path_.clear();
  }
}

File File::OpenForReading(std::string_view path) {
  std::optional<File> file = TryOpenForReading(path);
  // errno comes from OpenRegularForReading, for example EISDIR for a directory.
  if (!file) throw FileError(std::string(path), "open", errno);
  return std::move(*file);
}

std::optional<File> File::TryOpenForReading(std::string_view path) {
  return TryOpenHostFileForReading(ResolveHostPath(path), std::string(path));
}

std::optional<File> File::TryOpenHostFileForReading(std::string host_path, std::string path) {
  int fd = OpenRegularForReading(host_path);
  if (fd < 0) return std::nullopt;
  return File(fd, std::move(path), std::move(host_path), std::string());
}

File File::Create(std::string_view path) {
  std::string host_path = ResolveHostPathForCreation(path);
  // Unlike CreateReplacing, this truncates the target in place, so a crash while writing leaves it
  // partly written.
  int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError(std::string(path), "create", errno);
  return File(fd, std::string(path), std::move(host_path), std::string());
}

File File::CreateReplacing(std::string_view path) {
  return CreateReplacingHostFile(ResolveHostPathForCreation(path), std::string(path));
}

File File::CreateReplacingHostFile(std::string host_path, std::string path) {
  if (host_path.empty()) throw FileError(std::move(path), "create", ENOENT);  // no such drive
  struct stat info {};
  // stat follows symbolic links; a directory target is refused before any temporary is made.
  bool replaces = ::stat(host_path.c_str(), &info) == 0;
  if (replaces && S_ISDIR(info.st_mode)) throw FileError(std::move(path), "create", EISDIR);
  std::string temporary = TemporaryNameBeside(host_path);
  // O_EXCL never reuses an existing file, so a name collision fails with EEXIST.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError(std::move(path), "create", errno);
  // The replacement keeps the target's permission bits; a new target gets 0666 less the umask.
  if (replaces && S_ISREG(info.st_mode)) {
    ::fchmod(fd, info.st_mode & 07777);  // best effort: a failure leaves the default mode
  }
  return File(fd, std::move(path), std::move(host_path), std::move(temporary));
}

std::size_t File::ReadSome(void* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = ::read(fd_, buffer, size);
    // Zero means end of file; interrupted reads are retried.
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError(path_, "read", errno);
  }
}

std::size_t File::ReadSomeAt(void* buffer, std::size_t size, std::uint64_t offset) {
  for (;;) {
    ssize_t got = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError(path_, "read", errno);
  }
}

void File::ReadExactlyAt(void* buffer, std::size_t size, std::uint64_t offset) {
  char* bytes = static_cast<char*>(buffer);
  for (std::size_t got = 0; got < size;) {
    const std::size_t n = ReadSomeAt(bytes + got, size - got, offset + got);
    // End of file before size bytes throws, leaving the bytes read so far in buffer.
    if (n == 0) throw EndOfFileError(path_);
    got += n;
  }
}

void File::WriteAll(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(path_, "write", errno);
    }
    // write may write fewer bytes than asked; the loop resumes after them.
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void File::WriteAllAt(const void* data, std::size_t size, std::uint64_t offset) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileError(path_, "write", errno);
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
}

void File::SeekTo(std::uint64_t offset) {
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    throw FileError(path_, "seek in", errno);
  }
}

void File::Close() {
  // A second Close is a no-op.
  if (fd_ < 0) return;
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    // errno is saved before Release, whose unlink may change it.
    int saved = errno;
    Release();
    throw FileError(path_, "close", saved);
  }
  Release();  // an uncommitted replacing file leaves the target alone
}

void File::Commit() {
  if (deferred_sync != nullptr && !temporary_host_path_.empty()) {
    // The rename happens now, unflushed; the scope's Sync later flushes the file and its folder.
    const std::string host_path = host_path_;
    CommitReplacement(false);
    deferred_sync->Deferred(host_path, path_);
    return;
  }
  // A plain file from Create takes this path too and is only closed, never flushed.
  CommitReplacement(true);
}

void File::CommitWithoutSync() { CommitReplacement(false); }

void File::CommitReplacement(bool sync) {
  // Without a temporary there is nothing to rename; Commit is then Close.
  if (temporary_host_path_.empty()) {
    Close();
    return;
  }
  // Without a flush now, the system starts writing the file (a hint: its failure changes nothing).
  if (!sync) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  // The order is flush, close, rename, then folder flush, so the target name never points at data
  // that was not written; any failure here unlinks the temporary and leaves the target untouched.
  if ((sync && ::fsync(fd_) != 0) || ::close(std::exchange(fd_, -1)) != 0) {
    int saved = errno;
    Release();
    throw FileError(path_, "write", saved);
  }
  // rename replaces the target in one step: readers see either the old file or the whole new one.
  if (::rename(temporary_host_path_.c_str(), host_path_.c_str()) != 0) {
    int saved = errno;
    Release();
    throw FileError(path_, "replace", saved);
  }
  // Once renamed, nothing remains to unlink; a failed folder flush after this leaves the new
  // contents in place.
  temporary_host_path_.clear();
  if (sync && !SyncDirectoryOf(host_path_)) throw FileError(path_, "write to disk", errno);
}

void DeleteFile(std::string_view path) {
  std::string host_path = ResolveHostPath(path);
  if (::unlink(host_path.c_str()) != 0) throw FileError(std::string(path), "delete", errno);
}

void SyncFileSystemOf(std::string_view directory_path) {
  // An empty path stands for the current directory.
  const std::string host_path = directory_path.empty() ? "." : ResolveHostPath(directory_path);
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(std::string(directory_path), "open", errno);
  // syncfs flushes the whole file system that holds the directory, not only the directory.
  const int result = ::syncfs(fd);
  const int saved = errno;
  ::close(fd);
  if (result != 0) throw FileError(std::string(directory_path), "write to disk", saved);
}

std::optional<std::uint64_t> FileSize(std::string_view path) {
  struct stat info {};
  // Anything but a regular file counts as absent; stat follows symbolic links.
  if (::stat(ResolveHostPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.st_size);
}

std::optional<FileIdentity> IdentityOf(std::string_view path) {
  struct stat info {};
  if (::stat(ResolveHostPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  FileIdentity identity;
  identity.size = static_cast<std::uint64_t>(info.st_size);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  // Example: 2 seconds and 5 nanoseconds give 2000000005.
  identity.modified_ns =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return identity;
}

void RemoveStaleTemporaries(std::string_view directory) {
  std::string host_directory = ResolveHostPath(directory);
  // Cleaning is best effort: an unresolvable or unreadable directory is skipped silently.
  if (host_directory.empty()) return;
  DIR* stream = ::opendir(host_directory.c_str());
  if (stream == nullptr) return;
  if (host_directory.back() != '/') host_directory += '/';
  while (const dirent* entry = ::readdir(stream)) {
    const pid_t pid = ProcessOfTemporary(entry->d_name);
    if (pid <= 0) continue;
    // Only ESRCH counts as ended; a PID reused by a new process keeps its temporary.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to tell
    ::unlink((host_directory + entry->d_name).c_str());
  }
  ::closedir(stream);
}

bool FileExists(std::string_view path) {
  struct stat info {};
  // False for directories and other non-regular files as well as missing ones.
  return ::stat(ResolveHostPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace platform

#include "platform/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/host_path.h"

namespace platform {
namespace {

// Counts the writes of this process per file (host path), so that every other ProfileFile of
// the same file reads it again after one, whatever the file system's time stamps can tell
// apart, while the files it did not write stay as they were read.
class WriteGenerations {
 public:
  std::uint64_t Of(const std::string& host_path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = generations_.find(host_path);
    return found == generations_.end() ? 0 : found->second;
  }
  std::uint64_t Advance(const std::string& host_path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return ++generations_[host_path];
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::uint64_t> generations_;
};

WriteGenerations& write_generations() {
  static WriteGenerations generations;
  return generations;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::string ReadWhole(File& file) {
  std::string text;
  char chunk[1 << 14];
  while (std::size_t got = file.ReadSome(chunk, sizeof chunk)) text.append(chunk, got);
  return text;
}

}  // namespace

std::unique_ptr<ProfileFile> ProfileFile::AtHostPath(std::string host_path, bool create_folders) {
  return std::unique_ptr<ProfileFile>(
      new ProfileFile(Naming::kHostPath, std::move(host_path), std::string(), create_folders));
}

std::unique_ptr<ProfileFile> ProfileFile::AtProgramPath(std::string path) {
  return std::unique_ptr<ProfileFile>(
      new ProfileFile(Naming::kProgramPath, std::move(path), std::string(), false));
}

std::unique_ptr<ProfileFile> ProfileFile::InHostFolder(std::string host_folder, std::string name,
                                                       bool create_folders) {
  return std::unique_ptr<ProfileFile>(new ProfileFile(Naming::kInHostFolder, std::move(host_folder),
                                                      std::move(name), create_folders));
}

ProfileFile::ProfileFile(Naming naming, std::string first, std::string second, bool create_folders)
    : naming_(naming),
      path_(std::move(first)),
      name_(std::move(second)),
      create_folders_(create_folders) {}

std::string ProfileFile::HostPath() const {
  switch (naming_) {
    case Naming::kHostPath:
      return path_;
    case Naming::kProgramPath:
      return ResolveHostPath(path_);
    case Naming::kInHostFolder:
      return ResolveHostNameIn(path_, name_);
  }
  return path_;
}

std::string ProfileFile::DisplayPath() const {
  switch (naming_) {
    case Naming::kProgramPath:
      return path_;
    case Naming::kInHostFolder:
      return ProgramDirectoryOfHost(path_) + name_;
    case Naming::kHostPath:
      break;
  }
  return ProgramPathOfHost(path_);
}

void ProfileFile::Refresh(const std::string& host_path) {
  struct stat info {};
  bool exists = ::stat(host_path.c_str(), &info) == 0;
  int stat_error = exists ? 0 : errno;
  const std::uint64_t generation = write_generations().Of(host_path);
  if (loaded_ && loaded_generation_ == generation && loaded_host_path_ == host_path &&
      loaded_existed_ == exists && (!exists || SameFile(info, loaded_stat_))) {
    return;
  }
  loaded_ = false;
  document_ = IniDocument();
  unreadable_error_ = 0;
  if (exists) {
    std::optional<File> file = File::TryOpenHostFileForReading(host_path, DisplayPath());
    if (!file) {
      unreadable_error_ = errno;
    } else {
      document_ = IniDocument(ReadWhole(*file));  // a read error throws and leaves nothing kept
    }
  } else if (stat_error != ENOENT && stat_error != ENOTDIR) {
    unreadable_error_ = stat_error;
  }
  loaded_ = true;
  loaded_host_path_ = host_path;
  loaded_stat_ = info;
  loaded_existed_ = exists;
  loaded_generation_ = generation;
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) {
  Refresh(HostPath());
  return document_.Find(section, key);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view default_value) {
  std::optional<std::string> value = Find(section, key);
  return CutProfileValue(value ? std::move(*value) : std::string(default_value));
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int default_value) {
  std::optional<std::string> value = Find(section, key);
  return value ? ParseProfileInt(*value, default_value) : default_value;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  const std::string host_path = HostPath();
  if (create_folders_) CreateFolderOf(host_path);
  // Another process's write between this one's reading and replacing would be lost.
  const ScopedWriteLock lock(host_path);
  Refresh(host_path);  // the text as read last, unless the file has changed since
  if (unreadable_error_ != 0) throw FileError(DisplayPath(), "read", unreadable_error_);
  if (!document_.Set(section, key, value) && loaded_existed_) return;  // the file says it already
  Store(host_path);
}

void ProfileFile::Store(const std::string& host_path) {
  // The one place that writes the file: the kept text replaces it whole, atomically.
  loaded_ = false;  // unless all goes well, read the file again next time
  const std::uint64_t generation = write_generations().Advance(host_path);
  if (create_folders_) CreateFolderOf(host_path);
  const std::string text = document_.Text();
  File file = File::CreateReplacingHostFile(host_path, DisplayPath());
  file.WriteAll(text.data(), text.size());
  file.Commit();
  // What is kept is what was written.
  struct stat info {};
  if (::stat(host_path.c_str(), &info) == 0) {
    loaded_ = true;
    loaded_host_path_ = host_path;
    loaded_stat_ = info;
    loaded_existed_ = true;
    loaded_generation_ = generation;
  }
}

void ProfileFile::CreateFolderOf(const std::string& host_path) const {
  std::filesystem::path folder = std::filesystem::path(host_path).parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) throw FileError(DisplayPath(), "create the folder of", error.value());
}

ProfileFile::ScopedWriteLock::ScopedWriteLock(const std::string& host_path) {
  const std::filesystem::path path(host_path);
  const std::filesystem::path lock_path =
      path.parent_path() / ("." + path.filename().string() + ".lock");
  fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ < 0) return;  // a folder that cannot take it cannot take the profile either
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

ProfileFile::ScopedWriteLock::~ScopedWriteLock() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

void ProfileFile::WriteInt(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void ProfileFile::Flush() {
  // Every write has replaced the file before returning; nothing is held back.
}

}  // namespace platform

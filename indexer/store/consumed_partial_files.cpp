/*
 * Keeps a record, per directory, of the partial index files that a consolidation consumed, so that
 * their deletion can be finished after a kill. RecordConsumedPartialFiles groups the paths by
 * directory, looks up each file's identity, encodes the list as text and commits it.
 * DeleteConsumedPartialFiles then removes those files and deletes the record last.
 * FinishConsumedPartialFiles reads a leftover record, decodes it, deletes only the files whose
 * identity still matches, and then deletes the record. Decode accepts only exactly what Encode
 * writes, and DeleteIfPresent treats a file that is already missing as done, so each step can be
 * repeated after an interruption.
 */
#include "store/consumed_partial_files.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/windows_path.h"

namespace store {
namespace {

constexpr std::string_view kFirstLine = "indexer consumed partial index files 1";
constexpr std::string_view kLastLine = "end";

// One line of the record. It holds the identity that tells the recorded file apart from a later
// file of the same name, and the name without its directory.
struct Entry {
  platform::FileIdentity identity;
  std::string name;
};

// The partial paths by directory, each with the names in it, in the order given.
std::map<std::string, std::vector<std::string>> ByDirectory(
    const std::vector<std::string>& partial_paths) {
  // std::map keeps the directories in sorted order, so each directory's record is written or
  // deleted once, with all its names together. Duplicate paths stay duplicated.
  std::map<std::string, std::vector<std::string>> directories;
  for (const std::string& path : partial_paths) {
    directories[std::string(platform::DirectoryPartOf(path))].push_back(
        std::string(platform::BaseNameOf(path)));
  }
  return directories;
}

std::string RecordPath(std::string_view directory) {
  // This is a plain concatenation, so `directory` must end in a separator or be empty, as
  // DirectoryPartOf gives it.
  return std::string(directory) + std::string(kRecordName);
}

std::string Encode(const std::vector<Entry>& entries) {
  std::string text(kFirstLine);
  text += '\n';
  for (const Entry& entry : entries) {
    // Example: size 20, inode 7, time 9 and the name IDX_TEST.000 give "20 7 9 12 IDX_TEST.000".
    // The length prefix lets Decode take names that contain spaces.
    text += std::to_string(entry.identity.size) + ' ' + std::to_string(entry.identity.inode) + ' ' +
            std::to_string(entry.identity.modified_ns) + ' ' + std::to_string(entry.name.size()) +
            ' ' + entry.name + '\n';
  }
  text += kLastLine;
  text += '\n';
  return text;
}

// Reads a decimal number and the space after it from `text` at `at`.
template <typename Number>
bool ReadNumber(std::string_view text, std::size_t& at, Number& number) {
  const std::size_t begin = at;
  std::uint64_t value = 0;
  bool negative = false;
  if (std::is_signed_v<Number> && at < text.size() && text[at] == '-') {
    negative = true;
    ++at;
  }
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Stops before value * 10 + 9 could pass UINT64_MAX, so a very long run of digits is rejected
    // instead of wrapping.
    if (value > (UINT64_MAX - 9) / 10) return false;
    value = value * 10 + static_cast<std::uint64_t>(text[at++] - '0');
  }
  // At least one digit and a following space are required. "12 " moves `at` three places on, while
  // "12" at the end of the text, "-" alone or "x" fail.
  if (at == begin + (negative ? 1 : 0) || at >= text.size() || text[at] != ' ') return false;
  ++at;
  number = negative ? static_cast<Number>(-static_cast<std::int64_t>(value))
                    : static_cast<Number>(value);
  return true;
}

std::optional<std::vector<Entry>> Decode(std::string_view text) {
  std::size_t at = 0;
  auto line = [&](std::string_view expected) {
    // `expected` must match at `at` and be followed by an LF, so a record cut inside or right
    // after the first line fails.
    if (text.substr(at, expected.size()) != expected || at + expected.size() >= text.size() ||
        text[at + expected.size()] != '\n') {
      return false;
    }
    at += expected.size() + 1;
    return true;
  };
  if (!line(kFirstLine)) return std::nullopt;
  std::vector<Entry> entries;
  for (;;) {
    // The list ends only when exactly "end\n" remains. Anything after it makes the next ReadNumber
    // fail on "end".
    if (text.substr(at) == std::string(kLastLine) + "\n") return entries;
    Entry entry;
    std::size_t length = 0;
    if (!ReadNumber(text, at, entry.identity.size) || !ReadNumber(text, at, entry.identity.inode) ||
        !ReadNumber(text, at, entry.identity.modified_ns) || !ReadNumber(text, at, length) ||
        length == 0 || length > text.size() - at - 1 || text[at + length] != '\n') {
      return std::nullopt;
    }
    entry.name = std::string(text.substr(at, length));
    at += length + 1;
    entries.push_back(std::move(entry));
  }
}

class DamagedRecordError : public platform::FileError {
 public:
  // The error number is 0 because the file was read but its contents do not decode.
  explicit DamagedRecordError(const std::string& path)
      : FileError(path, "read", 0,
                  "cannot read " + path +
                      ", the record of the partial index files that an interrupted "
                      "consolidation had already put into the index: it is damaged; delete "
                      "those partial files (IDX_TEST.*) if the index is complete, or the record "
                      "to merge them again") {}
};

std::string ReadWhole(platform::File& file) {
  std::string text;
  char chunk[4096];
  while (const std::size_t got = file.ReadSome(chunk, sizeof chunk)) text.append(chunk, got);
  return text;
}

// Deletes `path` unless it is gone already.
void DeleteIfPresent(const std::string& path) {
  try {
    platform::DeleteFile(path);
  } catch (const platform::FileError& error) {
    // A file that is already gone counts as deleted, so a run repeated after a kill does not fail
    // on what the earlier run removed.
    if (error.error_number() != ENOENT) throw;
  }
}

}  // namespace

void RecordConsumedPartialFiles(const std::vector<std::string>& partial_paths) {
  for (const auto& [directory, names] : ByDirectory(partial_paths)) {
    std::vector<Entry> entries;
    for (const std::string& name : names) {
      // A file with no identity is left out rather than failing the record.
      if (std::optional<platform::FileIdentity> identity = platform::IdentityOf(directory + name)) {
        entries.push_back(Entry{*identity, name});
      }
    }
    const std::string text = Encode(entries);
    // Replaces any record from an earlier consolidation in that directory.
    platform::File record = platform::File::CreateReplacing(RecordPath(directory));
    record.WriteAll(text.data(), text.size());
    record.Commit();  // on disk before the first partial file goes
  }
}

void DeleteConsumedPartialFiles(const std::vector<std::string>& partial_paths) {
  for (const auto& [directory, names] : ByDirectory(partial_paths)) {
    for (const std::string& name : names) DeleteIfPresent(directory + name);
    // The record goes last. If a partial file cannot be deleted, the exception leaves the record
    // in place for FinishConsumedPartialFiles.
    DeleteIfPresent(RecordPath(directory));
  }
}

std::optional<std::vector<std::string>> FinishConsumedPartialFiles(std::string_view directory) {
  const std::string record_path = RecordPath(directory);
  std::optional<platform::File> record = platform::File::TryOpenForReading(record_path);
  if (!record) {
    const int error = errno;
    // No record, or no such directory, means nothing was interrupted here. Any other open error is
    // thrown so that the command stops.
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    throw platform::FileError(record_path, "read", error);
  }
  const std::string text = ReadWhole(*record);
  // Closed before the record itself is deleted below.
  record->Close();
  const std::optional<std::vector<Entry>> entries = Decode(text);
  if (!entries) {
    throw DamagedRecordError(record_path);
  }
  std::vector<std::string> deleted;
  for (const Entry& entry : *entries) {
    const std::string path = std::string(directory) + entry.name;
    // IdentityOf gives nothing for a missing file, and nothing never equals a recorded identity.
    if (platform::IdentityOf(path) != entry.identity) continue;  // gone, or made later
    DeleteIfPresent(path);
    deleted.push_back(entry.name);
  }
  // Deleted only after every recorded file has been handled, so a kill during the loop leaves the
  // record for another try.
  DeleteIfPresent(record_path);
  return deleted;
}

}  // namespace store

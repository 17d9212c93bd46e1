#ifndef INDEXER_STORE_CONSUMED_PARTIAL_FILES_H_
#define INDEXER_STORE_CONSUMED_PARTIAL_FILES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// The step of consolidation from "letter files written" to "partial files gone", made safe at
// every moment. Once the letter files and the word list are on disk, consolidation records in
// the directory of the partial files which ones it consumed, deletes them, then deletes the
// record. A process killed in between leaves the record and some of the partial files; the
// next command that locks the directory (shell/index_directory_lock.h) finishes the deletion
// from the record, before it lists any partial file, so that a later merge never rebuilds the
// index from the few left.
//
// The record is the file kRecordName (hidden, so never listed) in the partial files'
// directory, written whole and to disk before the first deletion (a replacement by rename). Its
// format, text with LF line ends:
//   line 1: "indexer consumed partial index files 1" (the format's name and version);
//   then one line per partial file: its size in bytes, its inode number and the time of its
//     last modification in nanoseconds since the epoch, in decimal, then the length in bytes of
//     its name and the name itself (code page 932, as the program names it, without
//     directory), all separated by single spaces;
//   last line: "end".
// A partial file is deleted by the record only while it is still the file recorded (same size,
// inode and time): a file made later under the same name stays.

inline constexpr std::string_view kRecordName = ".indexer-consumed";

// Records `partial_paths` as consumed, one record per directory they lie in (a plain prefix:
// DirectoryPartOf of each path), replacing any record there. Files that do not exist are left
// out. Throws platform::FileError when a record cannot be written to disk.
void RecordConsumedPartialFiles(const std::vector<std::string>& partial_paths);

// Deletes the partial files recorded in the directory of `partial_paths`, then their records.
// Throws platform::FileError when a partial file or a record cannot be deleted (the record then
// stays, and the next command finishes the deletion).
void DeleteConsumedPartialFiles(const std::vector<std::string>& partial_paths);

// Finishes an interrupted deletion in `directory` (a plain prefix; empty for the current
// directory): deletes every partial file its record names that is still the file recorded,
// then the record. Returns the names of the partial files deleted now (possibly none, when the
// process was killed after the last one); nothing, doing nothing, when there is no record. Throws
// platform::FileError when a file or the record cannot be deleted, or when the record cannot be
// read or is not in the format above (the command must then not go on, lest it merge what is left):
// remove the record, or the partial files, by hand.
std::optional<std::vector<std::string>> FinishConsumedPartialFiles(std::string_view directory);

}  // namespace store

#endif  // INDEXER_STORE_CONSUMED_PARTIAL_FILES_H_

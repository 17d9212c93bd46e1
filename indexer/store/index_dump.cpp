/*
 * Turns letter index files into text dumps. DumpIndexFiles walks every letter bucket, opens its
 * index file when one is present, and hands an IndexFileReader to DumpNode. DumpNode writes each
 * record and its occurrences' line numbers through an ArchiveWriter, wrapping at 78 columns.
 */
#include "store/index_dump.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/file.h"
#include "platform/interruption.h"
#include "store/letter_bucket.h"

namespace store {
namespace {

constexpr std::string_view kRule = "==========================\r\n";
constexpr std::size_t kColumns = 78;

void Write(platform::ArchiveWriter& out, std::string_view text) {
  out.WriteBytes(text.data(), text.size());
}

}  // namespace

void DumpNode(IndexFileReader& reader, platform::ArchiveWriter& out,
              const FileNameLookup& file_name_of) {
  while (reader.NextRecord()) {
    platform::CheckInterruption();
    Write(out, kRule);
    Write(out, "Word : ");
    Write(out, reader.word());
    std::size_t column = 0;
    // Empty at first, so the first occurrence of each word always gets a file header.
    std::optional<std::int16_t> previous_file_id;
    Occurrence occurrence;
    while (reader.NextOccurrence(occurrence)) {
      if (previous_file_id != occurrence.file_id) {
        Write(out, "\r\n[[ ");
        Write(out, file_name_of ? file_name_of(occurrence.file_id) : std::string());
        Write(out, " ]]\r\n");
        column = 0;
        previous_file_id = occurrence.file_id;
      }
      // "%lu " of the line number taken as an unsigned 32-bit value.
      char number[16];
      // A 32-bit value needs at most 10 digits, so the number and its space fit in 16 bytes.
      char* end = std::to_chars(number, number + sizeof number,
                                static_cast<std::uint32_t>(occurrence.line_number))
                      .ptr;
      *end++ = ' ';
      const std::size_t length = static_cast<std::size_t>(end - number);
      // Example: at column 72, "12345 " (6 bytes) fits, ending exactly at 78. At column 73 it
      // would reach 79, so the run breaks first.
      if (column + length > kColumns) {
        Write(out, "\r\n");
        column = 0;
      }
      out.WriteBytes(number, length);
      column += length;
    }
    Write(out, "\r\n");
  }
}

void DumpIndexFiles(std::string_view index_directory, const FileNameLookup& file_name_of) {
  const std::string directory(index_directory);
  for (int bucket = 0; bucket < kLetterBucketCount; ++bucket) {
    const std::string input_path = directory + LetterIndexFileName(bucket);
    std::optional<platform::File> input;
    // A missing letter file leaves `input` empty and yields an empty dump.
    if (platform::FileExists(input_path)) input.emplace(platform::File::OpenForReading(input_path));

    platform::File output =
        platform::File::CreateReplacing(directory + "DUMP." + LetterBucketCharacter(bucket));
    platform::ArchiveWriter out(output);
    if (input) {
      IndexFileReader reader(*input);
      if (reader.ReadVersion()) DumpNode(reader, out, file_name_of);
    }
    // Flushes what the writer holds into `output` before Commit puts the file in place.
    out.Flush();
    output.Commit();
  }
}

}  // namespace store

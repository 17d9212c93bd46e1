/*
 * Tests the buffered reader and writer with 16-byte buffers, so that values cross buffer
 * boundaries and the buffer has to grow. Also checks end-of-file reporting, positioned readers
 * sharing one file, and the file layer's replacing creation and its failures on missing paths.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/file_error.h"
#include "test_support/temp_directory.h"

namespace platform {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDirectory;
using testing_support::WriteBytes;

TEST(ArchiveTest, WritesLittleEndianIntegersAndReadsThemBack) {
  TempDirectory dir;
  std::string path = dir / "numbers";
  {
    File file = File::Create(path);
    ArchiveWriter out(file, 16);  // a tiny buffer makes the writes cross buffer boundaries
    for (int i = 0; i < 10; ++i) {
      out.WriteUInt8(0x04);
      out.WriteInt32(-1);
      out.WriteUInt16(0x1234);
      out.WriteInt16(-2);
      out.WriteBytes("abc", 3);
    }
    out.Flush();
    file.Close();
  }
  std::string bytes = ReadBytes(path);
  // Each round writes 1 + 4 + 2 + 2 + 3 = 12 bytes, so ten rounds make 120.
  ASSERT_EQ(bytes.size(), 120u);
  // The value -1 becomes four 0xff bytes, 0x1234 becomes 34 12, and -2 becomes fe ff.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x04\xff\xff\xff\xff\x34\x12\xfe\xff"
                                             "abc",
                                             12));

  File file = File::OpenForReading(path);
  ArchiveReader in(file, 16);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(in.ReadUInt8(), 0x04);
    EXPECT_EQ(in.ReadUInt32(), 0xFFFFFFFFu);
    // The two 16-bit values and the text are checked in place, as seven bytes at data().
    in.Need(7);
    EXPECT_EQ(std::string(in.data(), 7), std::string("\x34\x12\xfe\xff"
                                                     "abc",
                                                     7));
    in.Consume(7);
  }
  // Every byte is consumed, so the next Fill(1) finds the end.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.position(), 120u);
}

TEST(ArchiveTest, TheBufferGrowsToHoldWhatIsNeededAtOnce) {
  TempDirectory dir;
  std::string path = dir / "long";
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
  WriteBytes(path, bytes);
  File file = File::OpenForReading(path);
  ArchiveReader in(file, 16);
  in.Need(3);
  in.Consume(3);
  // Once the three bytes are consumed, the buffer doubles as each size fills: 16, 32, 64 and so on
  // up to 1024.
  in.Need(900);  // far more than the buffer holds
  EXPECT_EQ(std::string(in.data(), 900), bytes.substr(3, 900));
  in.Consume(900);
  EXPECT_FALSE(in.Fill(98));  // 97 bytes are left, and they are there
  EXPECT_EQ(std::string(in.data(), in.available()), bytes.substr(903));
  // position() counts only consumed bytes; the 97 still available are not counted.
  EXPECT_EQ(in.position(), 903u);
}

TEST(ArchiveTest, ACountBeyondTheEndOfTheFileIsAnEndOfFileNotAnAllocationOfThatSize) {
  // A length field of a damaged file may claim gigabytes: the reader must find the end of the
  // file rather than allocate what the field claims first.
  TempDirectory dir;
  std::string path = dir / "short";
  WriteBytes(path, std::string(1000, 'x'));
  File file = File::OpenForReading(path);
  ArchiveReader in(file, 16);
  // The buffer grows only to 1024 bytes. The next read then returns 0 after the 1000 bytes, so
  // Fill fails without allocating the claimed size.
  EXPECT_FALSE(in.Fill(std::numeric_limits<std::size_t>::max() / 2));
  EXPECT_EQ(in.available(), 1000u);  // what there is stays readable
  // Need fails in the same way, but throws instead of returning false.
  EXPECT_THROW(in.Need(std::size_t{1} << 40), EndOfFileError);
}

TEST(ArchiveTest, PositionedReadersOfOneFileReadSideBySide) {
  TempDirectory dir;
  std::string path = dir / "runs";
  WriteBytes(path, "aaaaaaaaaabbbbbbbbbbcccccccccc");
  File file = File::OpenForReading(path);
  ArchiveReader b(file, std::uint64_t{10}, 16);
  ArchiveReader a(file, std::uint64_t{0}, 16);
  ArchiveReader whole(file);  // by the file's own position, which the others leave alone
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(a.ReadUInt8(), 'a');
    EXPECT_EQ(b.ReadUInt8(), 'b');
  }
  EXPECT_EQ(b.ReadUInt8(), 'c');
  // The positioned readers left the file's position at 0, so this reader sees the whole file.
  whole.Need(30);
  EXPECT_EQ(std::string(whole.data(), 3), "aaa");
  // Reader b has read ten 'b's and one 'c', and it started at offset 10.
  EXPECT_EQ(b.position(), 11u);
}

TEST(ArchiveTest, ReadingBeyondTheEndThrowsEndOfFile) {
  TempDirectory dir;
  std::string path = dir / "short";
  WriteBytes(path, std::string("\x01\x02\x03", 3));
  File file = File::OpenForReading(path);
  ArchiveReader in(file);
  EXPECT_EQ(in.ReadUInt8(), 0x01);
  try {
    in.ReadUInt32();  // only two bytes are left
    FAIL() << "no end-of-file error";
  } catch (const EndOfFileError& error) {
    EXPECT_EQ(error.path(), path);
  }
  char two[2];
  // Two bytes from offset 2 run past the end of the three-byte file, while two bytes from offset 1
  // fit.
  EXPECT_THROW(file.ReadExactlyAt(two, 2, 2), EndOfFileError);
  file.ReadExactlyAt(two, 2, 1);
  EXPECT_EQ(std::string(two, 2), "\x02\x03");
}

TEST(FileTest, ReplacingFileAppearsOnlyOnCommit) {
  TempDirectory dir;
  std::string path = dir / "$$TMP$$.A";
  WriteBytes(path, "old");
  {
    File file = File::CreateReplacing(path);
    file.WriteAll("new contents", 12);
    // Before Commit the writes go elsewhere, and the path still holds the old contents.
    EXPECT_EQ(ReadBytes(path), "old");
  }  // dropped without Commit: the old file stays, the temporary is gone
  EXPECT_EQ(ReadBytes(path), "old");
  // One entry is left in the directory, so the temporary file was removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  File file = File::CreateReplacing(path);
  file.WriteAll("new contents", 12);
  file.Commit();
  EXPECT_EQ(ReadBytes(path), "new contents");
  // After Commit the new contents replace the old at the same path, and no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileTest, MissingFilesAndDirectoriesDoNotOpen) {
  TempDirectory dir;
  EXPECT_FALSE(File::TryOpenForReading(dir / "missing").has_value());
  // A directory gives an empty optional rather than an open file.
  EXPECT_FALSE(File::TryOpenForReading(dir.path().string()).has_value());
  EXPECT_THROW(File::OpenForReading(dir / "missing"), FileError);
  EXPECT_THROW(DeleteFile(dir / "missing"), FileError);
  EXPECT_THROW(File::Create(dir / "no-such-folder/file"), FileError);
  // Syncing a missing path throws, while syncing an existing directory does not.
  EXPECT_THROW(SyncFileSystemOf(dir / "no-such-folder"), FileError);
  EXPECT_NO_THROW(SyncFileSystemOf(dir.path().string()));
}

}  // namespace
}  // namespace platform

/*
 * Exercises DosFiles on real temporary folders: quoted and plain items, the padded record that
 * close writes, lookup by drive and by case, and what is left after a failure. The constructor
 * takes the default drive first and drive A second. Sequential access goes open, then readItem or
 * writeItems, then close, and written bytes are checked after the close. Failures on that path
 * arrive as DosError, while readBytes returns its error code beside the byte count.
 */
#include "machine/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/drive_folder.h"
#include "machine/dos_error.h"
#include "support/file_size_limit.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::FileSizeLimit;
using testing::TempDir;

TEST(DosFiles, ReadsQuotedAndUnquotedItems) {
  TempDir d;
  // Blanks around an unquoted item are dropped, but the comma and blank inside quotes stay, and a
  // quoted empty item still counts as an item. The final "x" has no line end, so the end of the
  // file must finish it too.
  d.write("T.DAT", "\"A, B\",  plain one ,\"\"\r\nlast\r\n\"x\"");
  DosFiles f(driveFolder(d.path()), driveFolder(d.path()));
  f.openForReading("T.DAT");
  EXPECT_EQ(f.readItem(), "A, B");
  EXPECT_EQ(f.readItem(), "plain one");
  EXPECT_EQ(f.readItem(), "");
  EXPECT_EQ(f.readItem(), "last");
  EXPECT_EQ(f.readItem(), "x");
  EXPECT_THROW(f.readItem(), DosError);
}

TEST(DosFiles, AFileThatEndsEarlyRaisesInputPastEnd) {
  TempDir d;
  // The explicit length 16 keeps the two zero bytes; a string built from the bare literal would
  // stop at the first one. Two items and the line end take 13 bytes, then 0x1A ends the data, so
  // the third read must raise although bytes remain.
  d.write("T.DAT", std::string("\"ONE\",\"TWO\"\r\n\x1a\0\0", 16));
  DosFiles f(driveFolder(d.path()), driveFolder(d.path()));
  f.openForReading("T.DAT");
  f.readItem();
  f.readItem();
  try {
    f.readItem();
    FAIL() << "read past the end";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), kInputPastEnd);
  }
}

TEST(DosFiles, WrittenFileEndsWithEofByteInA128ByteRecord) {
  TempDir d;
  DosFiles f(driveFolder(d.path()), driveFolder(d.path()));
  f.openForWriting("OUT.DAT");
  f.writeItems({"MERRY", "", "TO ALL"});
  f.close();
  const std::string bytes = d.read("OUT.DAT");
  ASSERT_EQ(bytes.size(), 128u);
  // The quoted items, commas and line end take 21 bytes and 0x1A is the 22nd. The 23rd is the
  // literal's own terminating zero, which matches the first padding byte; the other 105 zeros
  // complete the 128.
  EXPECT_EQ(bytes.substr(0, 23), std::string("\"MERRY\",\"\",\"TO ALL\"\r\n\x1a", 23));
  EXPECT_EQ(bytes.substr(23), std::string(105, '\0'));
  f.close();  // closing again is harmless
}

TEST(DosFiles, DriveLetterNamesDriveAAndMissingThingsRaise) {
  TempDir d;
  std::filesystem::create_directories(d / "a");
  d.write("a/X10C.HSL", "x");
  DosFiles f(driveFolder(d.path()), driveFolder(d / "a"));
  EXPECT_NO_THROW(f.openForReading("A:X10C.HSL"));
  f.close();
  // The file exists under drive A's folder alone, so the same name without a letter must not fall
  // through to it.
  EXPECT_THROW(f.openForReading("X10C.HSL"), DosError);
  EXPECT_THROW(f.openForReading("../etc/passwd"), DosError);
  DosFiles noDrive(driveFolder(d.path()), driveFolder(d / "missing"));
  EXPECT_THROW(noDrive.openForReading("A:X10C.HSL"), DosError);
}

TEST(DosFiles, NamesMatchWhateverTheirCase) {
  TempDir d;
  d.write("x01n.hsl", "abc");
  DosFiles f(driveFolder(d.path()), driveFolder(d.path()));
  std::uint8_t buf[8] = {};
  const auto r = f.readBytes("X01N.HSL", buf);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.bytes, 3u);
  EXPECT_EQ(f.readBytes("NOPE.HSL", buf).error, kFileNotFound);
}

TEST(DosFiles, AFailedWriteLeavesTheOldFileWholeAndNothingBeside) {
  TempDir d;
  d.write("NAME.DAT", "old");
  DosFiles f(driveFolder(d.path()), driveFolder(d.path()));
  f.openForWriting("NAME.DAT");
  f.writeItems({"NEW"});
  {
    FileSizeLimit full(64);  // the 128-byte record does not fit
    try {
      f.close();
      ADD_FAILURE() << "the write should have failed";
    } catch (const DosError& e) {
      // The program sees the disk-full code although the system's cause is a size limit; the
      // system's own words survive in the message.
      EXPECT_EQ(e.code(), kDiskFull);
      EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(d.read("NAME.DAT"), "old");
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 1);
}

// Fault: NAME.DAT saved with mode 600 came back 644.
TEST(DosFiles, ASavedFileKeepsItsPermissions) {
  TempDir d;
  d.write("NAME.DAT", "old");
  ::chmod((d / "NAME.DAT").c_str(), 0600);
  DosFiles f(driveFolder(d.path()), driveFolder(d.path()));
  f.openForWriting("NAME.DAT");
  f.writeItems({"NOEL", "", ""});
  f.close();
  EXPECT_EQ(d.read("NAME.DAT").substr(0, 6), "\"NOEL\"");
  EXPECT_EQ(std::filesystem::status(d / "NAME.DAT").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// An installed program disk is only read: the user's files sit in a directory of their own,
// read before the disk and the only place written; drive A stays the disk it names.
TEST(DosFiles, UserFilesAreReadFirstAndTakeEveryWrite) {
  TempDir d;
  std::filesystem::create_directories(d / "disk");
  d.write("disk/X01N.HSL", "picture");
  d.write("disk/NAME.DAT", "\"DISK\",\"\",\"\"\r\n");
  const std::filesystem::path user = d / "home/yulora";  // made on first need
  DosFiles f(driveFolder(DriveDirs{d / "disk", user}), driveFolder(d / "disk"));

  f.openForReading("NAME.DAT");
  EXPECT_EQ(f.readItem(), "DISK") << "no user file yet: the disk's";
  f.close();
  // Written in lower case, so the user file gets that name, and the upper-case open further down
  // must still find it ahead of the disk's NAME.DAT.
  f.openForWriting("name.dat");
  f.writeItems({"MINE", "", ""});
  f.close();
  EXPECT_EQ(d.read("home/yulora/name.dat").substr(0, 6), "\"MINE\"");
  EXPECT_EQ(d.read("disk/NAME.DAT").substr(0, 6), "\"DISK\"");

  f.openForReading("NAME.DAT");
  EXPECT_EQ(f.readItem(), "MINE");
  f.close();
  EXPECT_EQ(f.resolve("X01N.HSL"), d / "disk/X01N.HSL");
  EXPECT_EQ(f.resolve("A:NAME.DAT"), d / "disk/NAME.DAT");
  EXPECT_THROW(f.openForWriting("../NAME.DAT"), DosError);
}

// The drives the host hands in decide where files are; the program sees only DOS errors: a
// drive without a disk is not ready, and a user folder that cannot be made is a path not found.
TEST(DosFiles, WhatTheHostCannotGiveIsADosError) {
  TempDir d;
  d.write("file", "in the way of the user folder");
  // A plain file stands where the parent folder would have to be, so the user folder cannot be
  // made; the null second drive is a drive A without a disk.
  DosFiles f(driveFolder(DriveDirs{d.path(), d / "file/yulora"}), nullptr);
  try {
    f.openForWriting("NAME.DAT");
    ADD_FAILURE() << "the user folder cannot be made";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), kPathNotFound);
    EXPECT_NE(std::string(e.what()).find((d / "file/yulora").string()), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(f.isOpen());
  for (const char* name : {"A:X10C.HSL", "A:NAME.DAT"}) {
    std::uint8_t buf[8] = {};
    EXPECT_EQ(f.readBytes(name, buf).error, kDiskNotReady) << name;
    try {
      f.openForWriting(name);
      ADD_FAILURE() << name;
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), kDiskNotReady) << name;
    }
  }
}

}  // namespace
}  // namespace yulora

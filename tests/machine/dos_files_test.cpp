#include "machine/dos_files.h"

#include <gtest/gtest.h>

#include "machine/dos_error.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::TempDir;

TEST(DosFiles, ReadsQuotedAndUnquotedItems) {
  TempDir d;
  d.write("T.DAT", "\"A, B\",  plain one ,\"\"\r\nlast\r\n\"x\"");
  DosFiles f(d.path(), d.path());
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
  d.write("T.DAT", std::string("\"ONE\",\"TWO\"\r\n\x1a\0\0", 16));
  DosFiles f(d.path(), d.path());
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
  DosFiles f(d.path(), d.path());
  f.openForWriting("OUT.DAT");
  f.writeItems({"MERRY", "", "TO ALL"});
  f.close();
  const std::string bytes = d.read("OUT.DAT");
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(bytes.substr(0, 23), std::string("\"MERRY\",\"\",\"TO ALL\"\r\n\x1a", 23));
  EXPECT_EQ(bytes.substr(23), std::string(105, '\0'));
  f.close();  // closing again is harmless
}

TEST(DosFiles, DriveLetterNamesDriveAAndMissingThingsRaise) {
  TempDir d;
  std::filesystem::create_directories(d / "a");
  d.write("a/X10C.HSL", "x");
  DosFiles f(d.path(), d / "a");
  EXPECT_NO_THROW(f.openForReading("A:X10C.HSL"));
  f.close();
  EXPECT_THROW(f.openForReading("X10C.HSL"), DosError);
  EXPECT_THROW(f.openForReading("../etc/passwd"), DosError);
  DosFiles noDrive(d.path(), d / "missing");
  EXPECT_THROW(noDrive.openForReading("A:X10C.HSL"), DosError);
}

TEST(DosFiles, NamesMatchWhateverTheirCase) {
  TempDir d;
  d.write("x01n.hsl", "abc");
  DosFiles f(d.path(), d.path());
  std::uint8_t buf[8] = {};
  const auto r = f.readBytes("X01N.HSL", buf);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.bytes, 3u);
  EXPECT_EQ(f.readBytes("NOPE.HSL", buf).error, kFileNotFound);
}

TEST(DosFiles, AFailedWriteLeavesTheOldFileWhole) {
  TempDir d;
  d.write("NAME.DAT", "old");
  std::filesystem::create_directories(d / "NAME.DAT.new");  // the write beside it cannot be made
  DosFiles f(d.path(), d.path());
  f.openForWriting("NAME.DAT");
  f.writeItems({"NEW"});
  EXPECT_THROW(f.close(), DosError);
  EXPECT_EQ(d.read("NAME.DAT"), "old");
  EXPECT_FALSE(f.isOpen());
}

}  // namespace
}  // namespace yulora

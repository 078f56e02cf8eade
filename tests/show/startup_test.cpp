/*
 * Runs the start-up routines on fresh test machines and checks what they leave behind: the message
 * lines and repeat flag taken from the disk, then the screen, palette, speed values and snow.
 */
#include "show/startup.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace yulora {
namespace {

struct Outcome {
  const char* name;
  const char* nameDat;  // nullptr: no file
  bool programDisk;     // A:X10C.HSL present
  bool driveAExists;
  bool loop;
  const char* lines[3];
};

// With two items or no file, the show repeats even without the program disk. With three items,
// even empty ones, it repeats just when A:X10C.HSL is there, so "absent" and "empty lines" give
// the same texts but different flags.
TEST(StartUp, MessageFileAndDriveADecideWhetherTheShowRepeats) {
  const Outcome cases[] = {
      {"complete, program disk", "\"A\",\"B\",\"C\"\r\n\x1a", true, true, true, {"A", "B", "C"}},
      {"complete, greeting disk", "\"A\",\"B\",\"C\"\r\n\x1a", false, true, false, {"A", "B", "C"}},
      {"complete, no drive A", "\"A\",\"B\",\"C\"\r\n\x1a", false, false, false, {"A", "B", "C"}},
      {"two items", "\"MERRY\",\"XMAS\"\r\n\x1a", false, true, true, {"MERRY", "XMAS", ""}},
      {"two items, program disk",
       "\"MERRY\",\"XMAS\"\r\n\x1a",
       true,
       true,
       true,
       {"MERRY", "XMAS", ""}},
      {"four items", "\"1\",\"2\",\"3\",\"4\"\r\n\x1a", false, true, false, {"1", "2", "3"}},
      {"absent", nullptr, false, true, true, {"", "", ""}},
      {"absent, program disk", nullptr, true, true, true, {"", "", ""}},
      {"empty lines", "\"\",\"\",\"\"\r\n\x1a", false, true, false, {"", "", ""}},
  };
  for (const Outcome& c : cases) {
    testing::TestMachine t;
    if (c.nameDat) t.disk.write("NAME.DAT", c.nameDat);
    if (c.driveAExists) std::filesystem::create_directories(t.disk / "A");
    if (c.programDisk) t.disk.write("A/X10C.HSL", "x");
    ReadMessageAndProbe(*t.state);
    EXPECT_EQ(t.state->ShowLoopFlag, c.loop) << c.name;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(t.state->MessageLines[k], c.lines[k]) << c.name;
    // The file has to be closed on each path, also when it was missing or had too few items.
    EXPECT_FALSE(t.machine->files().isOpen()) << c.name;
  }
}

TEST(StartUp, SetsTheReferenceMachineTheScreenAndTheSnow) {
  testing::TestMachine t;
  // The screen is painted first, so that a 0 pixel shows StartUp cleared it.
  t.machine->screen().fillBox(0, 0, 319, 199, 3);
  StartUp(*t.state);
  EXPECT_FLOAT_EQ(t.state->DelayCorrection, 0.0f);
  EXPECT_FLOAT_EQ(t.state->SpeedFactor, 1.0f);
  EXPECT_EQ(t.machine->screen().pixel(160, 100), 0);
  EXPECT_EQ(t.machine->palette(), kNormalPalette);
  EXPECT_EQ(t.state->snow.FlakeCount, 400);

  testing::TestMachine alt;
  // The flag has to be set before StartUp, which chooses the palette by it.
  alt.state->alternatePalette = true;
  StartUp(*alt.state);
  EXPECT_EQ(alt.machine->palette(), kAlternatePalette);
}

}  // namespace
}  // namespace yulora

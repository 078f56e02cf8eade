/*
 * Checks the bytes PrintScreenJob sends to the printer and the pixels DrawImageUpsideDown puts on
 * the screen. Most print tests paint a screen, run one job through printWith and read PRINTER.PRN
 * back, then compare it with a separate model of the job or with bytes worked out by hand. The
 * offsets rest on one layout: a job header, then 80 bands, each carrying one screen byte column
 * (four pixels) from right to left, with two printed columns for each screen row. The failure
 * tests expect the CHECK PRINTER text, one sound and no partial file.
 */
#include "printing/printer_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/drive_folder.h"
#include "host/print/device_printer.h"
#include "host/record/screen_dump.h"
#include "print_model.h"
#include "support/file_size_limit.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::TestMachine;

void fill(ScreenMemory& screen, const std::function<int(int, int)>& colour) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) screen.setPixel(x, y, colour(x, y));
}

struct ScreenCase {
  const char* name;
  std::function<void(ScreenMemory&)> paint;
};

// The pattern mixes x and y so that a swapped axis or a wrong row shows up: (5, 1) gives (35 + 3 +
// 1) % 4 = 3, while (1, 5) gives (7 + 15 + 0) % 4 = 2.
const ScreenCase kScreens[] = {
    {"colour0", [](ScreenMemory&) {}},
    {"colour3", [](ScreenMemory& s) { fill(s, [](int, int) { return 3; }); }},
    {"pattern",
     [](ScreenMemory& s) { fill(s, [](int x, int y) { return (x * 7 + y * 3 + x / 5) % 4; }); }},
    {"random",
     [](ScreenMemory& s) {
       // The fixed seed gives the same bytes on each run, so a failure can be repeated.
       std::mt19937 rng(8);
       for (auto& b : s.bytes()) b = static_cast<std::uint8_t>(rng());
     }},
};

// Jobs are appended to PRINTER.PRN, so the result holds everything this machine has printed so
// far, not just the last job. A test that wants a single job needs a new TestMachine.
std::string printWith(TestMachine& t, int choice, int kind) {
  t.state->print.PrinterChoice = choice;
  t.state->print.PrintKind = kind;
  PrintScreenJob(*t.machine, t.state->print, t.state->DelayCorrection);
  return t.disk.read("PRINTER.PRN");
}

TEST(PrintScreenJob, StreamsMatchAPlainReadingOfTheScreenForEveryFamilyAndKind) {
  for (const auto& sc : kScreens) {
    // choice 2 and any other value (0, 7) are the bit-image family; kind 1 full, others quarter
    for (const auto& [choice, kind] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {7, 1}, {0, 5}}) {
      SCOPED_TRACE(std::string(sc.name) + " choice " + std::to_string(choice) + " kind " +
                   std::to_string(kind));
      TestMachine t;
      sc.paint(t.machine->screen());
      // A copy, not a reference: the models read it after the job has run, and the last check
      // compares the screen with it.
      const ScreenMemory before = t.machine->screen();
      const std::string got = printWith(t, choice, kind);
      const std::string want =
          choice == 1 ? testing::modelOkidataJob(before) : testing::modelBitImageJob(before, kind);
      // Bit image: 16 header bytes + 80 bands of 447 + 3 at the end = 35,779. Okidata: 21 + 80 ×
      // 443 + 5 = 35,466.
      EXPECT_EQ(got.size(), choice == 1 ? 35'466u : 35'779u);
      // Comparing inside EXPECT_TRUE keeps some 35,000 binary bytes out of the failure message.
      // The four-iterator mismatch also copes with streams of different lengths.
      EXPECT_TRUE(got == want)
          << "first difference at byte "
          << std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();
      EXPECT_EQ(t.machine->screen().bytes(), before.bytes()) << "the job leaves the screen alone";
    }
  }
}

TEST(PrintScreenJob, PlainScreensGiveTheTableBytes) {
  // Other family data starts after BEL line, ESC 1 line, 9 LF and the band header + margin.
  constexpr std::size_t kOtherData = 3 + 4 + 9 + 7 + 40;
  // Data of the first Okidata band starts at 62, one byte before the bit image's 63.
  constexpr std::size_t kOkiData = 3 + 18 + 1 + 40;
  struct Case {
    int colour, choice, kind;
    std::size_t at;
    unsigned char byte;
  } cases[] = {
      {0, 2, 1, kOtherData, 0xFF}, {0, 2, 2, kOtherData, 0x00}, {0, 1, 1, kOkiData, 0x00},
      {3, 2, 1, kOtherData, 0x00}, {3, 2, 2, kOtherData, 0xFF}, {3, 1, 1, kOkiData, 0xFF},
  };
  for (const auto& c : cases) {
    TestMachine t;
    fill(t.machine->screen(), [&](int, int) { return c.colour; });
    const std::string got = printWith(t, c.choice, c.kind);
    // Two columns per row: the bit image covers all 200 rows, Okidata only 199, hence 398.
    const std::size_t n = c.choice == 1 ? 398 : 400;
    for (std::size_t i = 0; i < n; ++i)
      ASSERT_EQ(static_cast<unsigned char>(got[c.at + i]), c.byte)
          << "colour " << c.colour << " choice " << c.choice << " kind " << c.kind;
  }
}

// A data byte of 03 goes out as 02, and other bytes that contain a 3 pixel stay as they are. Row 0
// packs to 03 and is sent as 02; row 1 packs to 0C and is kept. Each byte appears twice because a
// row fills two columns.
TEST(PrintScreenJob, OkidataReplacesThreeByTwoOnly) {
  constexpr std::size_t kFirst = 3 + 18 + 1 + 40;
  TestMachine t;
  ScreenMemory& s = t.machine->screen();
  s.setPixel(319, 0, 3);  // row 0: 0, 0, 0, 3
  s.setPixel(318, 1, 3);  // row 1: 0, 0, 3, 0
  const std::string got = printWith(t, 1, 1);
  EXPECT_EQ(got.substr(kFirst, 4), std::string("\x02\x02\x0C\x0C"));
}

TEST(PrintScreenJob, CarriageReturnDataGoesOutAloneOnBothFamilies) {
  // Okidata: pixels 0, 0, 3, 2 give 0C | 01 = 0D. For the bit image the screen byte that
  // gives 0D is found with the plain reading.
  {
    TestMachine t;
    ScreenMemory& s = t.machine->screen();
    s.setPixel(318, 0, 3);
    s.setPixel(319, 0, 2);
    const std::string got = printWith(t, 1, 1);
    // The explicit length is needed because the expected text ends in a zero byte, which would
    // otherwise end the string early.
    EXPECT_EQ(got.substr(3 + 18 + 1 + 40, 3), std::string("\x0D\x0D\x00", 3));
    // An unchanged total shows that no byte, such as a line feed, was added after the carriage
    // returns.
    EXPECT_EQ(got.size(), 35'466u);
  }
  for (int b = 0; b < 256; ++b) {
    ScreenMemory probe;
    // Byte 79 is the right end of row 0, so it supplies the first data byte of the first band. The
    // first value that the model turns into 0D is used, and the test returns after it.
    probe.bytes()[79] = static_cast<std::uint8_t>(b);
    const std::string m = testing::modelBitImageJob(probe, 1);
    if (m[3 + 4 + 9 + 7 + 40] != '\x0D') continue;
    TestMachine t;
    t.machine->screen() = probe;
    const std::string got = printWith(t, 2, 1);
    EXPECT_EQ(got.substr(3 + 4 + 9 + 7 + 40, 3), std::string("\x0D\x0D\xFF", 3));
    EXPECT_EQ(got.size(), 35'779u);
    return;
  }
  FAIL() << "no screen byte gives a CR";
}

TEST(PrintScreenJob, FirstBandCarriesTheRightMostColumns) {
  for (const int choice : {1, 2}) {
    TestMachine t;
    ScreenMemory& s = t.machine->screen();
    s.setPixel(316, 0, 1);  // first band, row 0
    s.setPixel(3, 5, 2);    // last band, row 5
    // Kind 2 is needed here: blank paper is 00 in both families, whereas kind 1 of the bit image
    // sends FF for colour 0.
    const std::string got = printWith(t, choice, 2);
    const std::size_t head = choice == 1 ? 3 + 18 + 1 + 40 : 3 + 4 + 9 + 7 + 40;
    const std::size_t band = choice == 1 ? 443 : 447;
    const std::size_t rows = choice == 1 ? 398 : 400;
    for (std::size_t i = 0; i < rows; ++i) {
      const bool lit = i < 2;
      EXPECT_EQ(got[head + i] != 0, lit) << "first band, column " << i;
      // Row 5 fills columns 2 × 5 and 2 × 5 + 1.
      const bool lastLit = i == 10 || i == 11;
      EXPECT_EQ(got[head + 79 * band + i] != 0, lastLit) << "last band, column " << i;
    }
  }
}

TEST(PrintScreenJob, PrinterThatCannotBeOpenedOrWrittenShowsCheckPrinter) {
  struct Case {
    const char* name;
    std::function<std::filesystem::path(const testing::TempDir&)> path;
  } cases[] = {
      {"device full", [](const testing::TempDir&) { return std::filesystem::path("/dev/full"); }},
      {"missing directory", [](const testing::TempDir& d) { return d / "no-such-dir" / "LPT1"; }},
  };
  for (const auto& c : cases) {
    for (const int choice : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + " choice " + std::to_string(choice));
      testing::TempDir disk;
      HeadlessBackend backend;
      MachineSetup setup;
      setup.disk = driveFolder(disk.path());
      setup.printer = std::make_shared<DevicePrinter>(c.path(disk));
      Machine m(setup, backend);
      testing::SoundHistory sounds;
      m.watch(sounds);
      ShowState s(m);
      s.print.PrinterChoice = choice;
      s.print.PrintKind = 1;
      const MachineTicks start = m.now();
      PrintScreenJob(m, s.print, s.DelayCorrection);
      EXPECT_TRUE(testing::showsText(m.screen(), 24, 1, "     CHECK PRINTER     "));
      ASSERT_EQ(sounds.entries.size(), 1u);
      EXPECT_EQ(sounds.entries[0].frequency, 800);
      // The message must stay up for at least three delays of 30000 passes, measured in machine
      // time.
      EXPECT_GE(m.now() - start, 3 * 30000 * m.costs().delayPass);
      EXPECT_FALSE(std::filesystem::exists(disk / "no-such-dir"));
    }
  }
}

// A file takes a printout whole or not at all: one it cannot take all of is taken out again.
TEST(PrintScreenJob, AFileThatCannotTakeThePrintoutKeepsNoneOfItAndShowsCheckPrinter) {
  for (const int choice : {1, 2}) {
    TestMachine t;
    fill(t.machine->screen(), [](int x, int y) { return (x + y) % 4; });
    std::string got;
    {
      // Both printouts exceed 10,000 bytes, so the limit falls inside the 23rd band. The inner
      // scope lifts it again before the checks.
      testing::FileSizeLimit limit(10'000);
      got = printWith(t, choice, 1);
    }
    EXPECT_EQ(got, "");
    EXPECT_TRUE(testing::showsText(t.machine->screen(), 24, 1, "     CHECK PRINTER     "));
    EXPECT_EQ(t.sounds.entries.size(), 1u);
  }
}

TEST(PrintScreenJob, PagesAreAppendedJobAfterJob) {
  TestMachine t;
  printWith(t, 2, 1);
  const std::string both = printWith(t, 1, 2);
  EXPECT_EQ(both.size(), 35'779u + 35'466u);
}

TEST(DrawImageUpsideDown, CopiesRowsInReverseOrderAndReplacesTheScreen) {
  TestMachine t;
  ScreenMemory& s = t.machine->screen();
  // Colour 3 sets all screen bytes to FF, so the zero bytes of the block show that drawing
  // overwrites instead of combining.
  fill(s, [](int, int) { return 3; });
  // 8 pixels wide (16 bits), 3 rows
  const std::uint8_t block[] = {16, 0, 3, 0, 0x11, 0x12, 0x21, 0x22, 0x00, 0x00};
  // The block starts with its width in bits and its row count, both low byte first. Row r of the
  // three lands on 10 + 2 - r, so the first goes to 12 and the last to 10.
  DrawImageUpsideDown(*t.machine, 5, 10, block);
  const auto& b = s.bytes();
  EXPECT_EQ(b[rowOffset(10) + 5], 0x00);
  EXPECT_EQ(b[rowOffset(10) + 6], 0x00);
  EXPECT_EQ(b[rowOffset(11) + 5], 0x21);
  EXPECT_EQ(b[rowOffset(12) + 5], 0x11);
  EXPECT_EQ(b[rowOffset(12) + 6], 0x12);
  EXPECT_EQ(b[rowOffset(12) + 7], 0xFF);
  EXPECT_EQ(b[rowOffset(13) + 5], 0xFF);
  EXPECT_EQ(b[rowOffset(9) + 5], 0xFF);
}

TEST(DrawImageUpsideDown, LeavesOutWhatFallsOffTheScreenOrPastTheBlock) {
  TestMachine t;
  // claims 4 bytes x 300 rows but holds only 2 rows; placed across the right edge
  std::vector<std::uint8_t> block = {32, 0, 44, 1, 1, 2, 3, 4, 5, 6, 7, 8};
  // The height 44, 1 reads as 44 + 256 = 300, which puts the two rows the block really holds at
  // 299 and 298.
  DrawImageUpsideDown(*t.machine, 78, 0, block);
  const auto& b = t.machine->screen().bytes();
  EXPECT_EQ(std::count(b.begin(), b.end(), 0), kScreenBytes);  // rows 299 and 298 are off screen
  block[2] = 2;
  block[3] = 0;
  // With two rows, the first lands on 199 and the second on 198. Only columns 78 and 79 exist, so
  // 3, 4, 7 and 8 are dropped and exactly four bytes change.
  DrawImageUpsideDown(*t.machine, 78, 198, block);
  EXPECT_EQ(b[rowOffset(199) + 78], 1);
  EXPECT_EQ(b[rowOffset(199) + 79], 2);
  EXPECT_EQ(b[rowOffset(198) + 78], 5);
  EXPECT_EQ(std::count(b.begin(), b.end(), 0), kScreenBytes - 4);
}

}  // namespace
}  // namespace yulora

namespace yulora {
namespace {

TEST(PrintScreenJob, ScreenDumpsRecordThePageThatWasPrinted) {
  testing::TempDir disk;
  HeadlessBackend backend;
  MachineSetup setup;
  setup.disk = driveFolder(disk.path());
  setup.printer = std::make_shared<DevicePrinter>(disk / "PRINTER.PRN");
  ScreenDump dump(disk / "dumps");
  Machine m(setup, backend);
  // The dump has to be watching before the job runs, as it records the page at print time.
  m.watch(dump);
  ShowState s(m);
  m.fillBox(0, 0, 10, 10, 2);
  s.print.PrinterChoice = 2;
  s.print.PrintKind = 1;
  PrintScreenJob(m, s.print, s.DelayCorrection);
  EXPECT_TRUE(std::filesystem::exists(disk / "dumps" / "0001-print.png"));
  const std::string bin = disk.read("dumps/0001-print.bin");
  // The .bin file is the raw screen memory. Comparing it with the screen afterwards works because
  // the job leaves the screen unchanged.
  EXPECT_EQ(bin, std::string(m.screen().bytes().begin(), m.screen().bytes().end()));
}

}  // namespace
}  // namespace yulora

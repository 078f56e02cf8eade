#include <gtest/gtest.h>

#include <algorithm>

#include "app/exit_codes.h"
#include "core/drive_folder.h"
#include "graphics/picture_file.h"
#include "host/headless_backend.h"
#include "host/print/device_printer.h"
#include "host/record/screen_dump.h"
#include "machine/keyboard.h"
#include "print_model.h"
#include "printing/print_greeting_card.h"
#include "printing/quarter_page.h"
#include "show/scenes.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::showsText;

// A sprite w x h pixels of one colour, with a colour-0 pixel at its top-left corner so that
// its orientation shows.
SpriteImage solid(int w, int h, int colour) {
  SpriteImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, colour)};
  img.pixels[0] = 0;
  return img;
}

// A machine on a temp disk with the pictures the print menus load, a printer file and
// screen dumps, so that the screen each print job started from can be read back.
struct PrintRig {
  explicit PrintRig(const std::string& keys) {
    writePicture("X04C.HSL", {solid(280, 160, 2)});
    std::vector<SpriteImage> stage;
    for (int n = 1; n <= 12; ++n) stage.push_back(solid(40, 30, 1 + n % 3));
    writePicture("X06C.HSL", stage);
    writePicture("X10C.HSL", {solid(120, 80, 1), solid(120, 80, 2), solid(100, 70, 3),
                              solid(60, 50, 2), solid(144, 90, 2)});
    std::vector<SpriteImage> letters;
    for (int n = 1; n <= kSpriteTableEntries; ++n) letters.push_back(solid(24, 20, 1 + n % 3));
    writePicture("X11C.HSL", letters);
    MachineSetup setup;
    setup.disk = driveFolder(disk.path());
    setup.driveA = driveFolder(disk.path());
    setup.printer = std::make_shared<DevicePrinter>(disk / "PRINTER.PRN");
    machine = std::make_unique<Machine>(setup, backend);
    machine->watch(dump);
    machine->watch(sounds);
    machine->keyboard().setScript(parseKeyScript(keys));
    state = std::make_unique<ShowState>(*machine);
  }

  void writePicture(const std::string& name, const std::vector<SpriteImage>& sprites) {
    const auto bytes = writePictureFile(sprites, true);
    disk.write(name, std::string(bytes.begin(), bytes.end()));
  }

  // Runs the print driver; false when it was still waiting for keys at the end of the script.
  bool run() {
    try {
      CardDesk desk = cardDesk(*state);
      PrintGreetingCard(desk);
      return true;
    } catch (const KeysRanOut& e) {
      EXPECT_EQ(exitCodeOf(e), 3) << e.what();
      return false;
    }
  }

  std::string printed() const { return disk.read("PRINTER.PRN"); }

  // The screen as it stood when the (only) print job started.
  std::optional<ScreenMemory> printedScreen() const {
    if (!std::filesystem::exists(disk / "dumps")) return std::nullopt;
    for (const auto& e : std::filesystem::directory_iterator(disk / "dumps")) {
      const std::string name = e.path().filename().string();
      if (name.size() > 10 && name.substr(name.size() - 10) == "-print.bin") {
        ScreenMemory s;
        const std::string bytes = disk.read("dumps/" + name);
        std::copy(bytes.begin(), bytes.end(), s.bytes().begin());
        return s;
      }
    }
    return std::nullopt;
  }

  bool screenClear() const {
    const auto& b = machine->screen().bytes();
    return std::all_of(b.begin(), b.end(), [](std::uint8_t v) { return v == 0; });
  }

  testing::TempDir disk;
  HeadlessBackend backend;
  ScreenDump dump{disk / "dumps"};
  testing::SoundHistory sounds;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<ShowState> state;
};

TEST(PrintGreetingCard, EveryExitPrintsNothingAndClearsTheScreen) {
  const char* exits[] = {
      "3",               // printer selection
      "0\r93",           // after answers out of range
      "13",              // print menu
      "214",             // full-page menu
      "210594",          // full-page menu after 0, 5, 9
      "125",             // quarter page, "5"
      "220\r7\r5",       // quarter page after 0 and 7
      "211\r\r\rE",      // Create Your Own, (E)xit
      "111A\rB\rC\rxe",  // lower-case e, after a key that is neither
  };
  for (const char* keys : exits) {
    PrintRig rig(keys);
    rig.machine->fillBox(0, 0, 319, 199, 2);
    ASSERT_TRUE(rig.run()) << keys;
    EXPECT_EQ(rig.state->print.PrintExit, true) << keys;
    EXPECT_FALSE(std::filesystem::exists(rig.disk / "PRINTER.PRN")) << keys;
    EXPECT_TRUE(rig.screenClear()) << keys;
  }
}

TEST(PrintGreetingCard, MenusShowTheirTextsAndReadTheFieldAgainOutOfRange) {
  {
    PrintRig rig("0\r9");
    EXPECT_FALSE(rig.run());
    const ScreenMemory& s = rig.machine->screen();
    EXPECT_TRUE(showsText(s, 5, 12, "PRINTER SELECTION"));
    EXPECT_TRUE(showsText(s, 7, 4, "1. Okidata 92 without Plug & Play"));
    EXPECT_TRUE(showsText(s, 16, 4, "without the Qor Plug & Play option."));
    EXPECT_TRUE(showsText(s, 20, 4, "package."));
    EXPECT_TRUE(showsText(s, 22, 15, "Option: "));
    EXPECT_EQ(rig.machine->text().row(), 22);
    EXPECT_EQ(rig.machine->text().column(), 23);
  }
  {
    PrintRig rig("215\r6");
    EXPECT_FALSE(rig.run());
    const ScreenMemory& s = rig.machine->screen();
    EXPECT_TRUE(showsText(s, 5, 11, "Full Page Printouts"));
    EXPECT_TRUE(showsText(s, 12, 9, "3. Gifts under Tree"));
    EXPECT_TRUE(showsText(s, 14, 9, "4. Exit"));
    EXPECT_TRUE(showsText(s, 18, 5, "the corresponding number."));
    EXPECT_EQ(rig.machine->text().row(), 20);
    EXPECT_EQ(rig.machine->text().column(), 23);
  }
  {
    // Y/N: any other letter asks again
    PrintRig rig("213XQ");
    EXPECT_FALSE(rig.run());
    // the field's cursor stands on the last blank
    EXPECT_TRUE(showsText(rig.machine->screen(), 22, 3, "Print Message with Graphic?(Y/N) - "));
    EXPECT_EQ(rig.machine->text().row(), 22);
    EXPECT_EQ(rig.machine->text().column(), 38);
  }
}

// Every page on both families: the printer file holds what a plain reading of the composed
// screen gives, byte for byte.
TEST(PrintGreetingCard, EveryPagePrintsTheComposedScreenOnBothFamilies) {
  struct Page {
    const char* name;
    const char* keys;  // after the printer choice
    int kind;
  } pages[] = {
      {"own words", "11MERRY\rX-MAS\rTO ALL\rp", 1},
      {"mouse and soldier", "12N", 1},
      {"mouse and soldier with message", "12YSeason's greetings!\r", 1},
      {"gifts", "13N", 1},
      {"gifts with message", "13yJoy\r", 1},
      {"quarter page", "21one\rtwo\r\rfour\r", 2},
      {"quarter page 4", "24a\rb\rc\rd\r", 2},
  };
  for (const auto& p : pages)
    for (const int printer : {1, 2}) {
      SCOPED_TRACE(std::string(p.name) + ", printer " + std::to_string(printer));
      PrintRig rig(std::to_string(printer) + p.keys);
      ASSERT_TRUE(rig.run());
      EXPECT_EQ(rig.state->print.PrintExit, false);
      EXPECT_EQ(rig.state->print.PrintKind, p.kind);
      const auto screen = rig.printedScreen();
      ASSERT_TRUE(screen);
      const std::string want = printer == 1 ? testing::modelOkidataJob(*screen)
                                            : testing::modelBitImageJob(*screen, p.kind);
      EXPECT_TRUE(rig.printed() == want);
      EXPECT_TRUE(rig.screenClear());
    }
}

TEST(PrintGreetingCard, GiftsIsNotInvertedTheOtherTwoAre) {
  struct Case {
    const char* keys;
    int corner;  // colour of pixel (0, 0), outside every sprite
  } cases[] = {{"213N", 0}, {"212N", 3}, {"211\r\r\rP", 3}};
  for (const auto& c : cases) {
    PrintRig rig(c.keys);
    ASSERT_TRUE(rig.run());
    const auto screen = rig.printedScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->pixel(0, 0), c.corner) << c.keys;
    // the Gifts page: the tree sprite at (12, 12), a black strip from row 183 down
    if (c.corner == 0) {
      EXPECT_EQ(screen->pixel(100, 100), 2);
      EXPECT_EQ(screen->pixel(100, 183), 0);
    }
  }
  // Three empty lines still print: a cleared screen, inverted to colour 3 everywhere.
  PrintRig rig("211\r\r\rP");
  ASSERT_TRUE(rig.run());
  const auto screen = rig.printedScreen();
  ASSERT_TRUE(screen);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(screen->pixel(x, y), 3) << x << "," << y;
}

TEST(PrintGreetingCard, OwnWordsAreDrawnInLettersOnTheirRows) {
  PrintRig rig("211A\r\rAB\rP");
  ASSERT_TRUE(rig.run());
  const auto screen = rig.printedScreen();
  ASSERT_TRUE(screen);
  // "A" (sprite 1, colour 2) alone at byte column 37, row 39; inverted: colour 1
  EXPECT_EQ(screen->pixel(4 * 37 + 5, 39 + 5), 1);
  EXPECT_EQ(screen->pixel(4 * 37 + 5, 79 + 5), 3) << "the empty second line";
  // "AB" at byte columns 34 and 40, row 119
  EXPECT_EQ(screen->pixel(4 * 34 + 5, 119 + 5), 1);
  EXPECT_EQ(screen->pixel(4 * 40 + 5, 119 + 5), 0);  // "B": sprite 2 in colour 3, inverted
}

TEST(PrintGreetingCard, OwnWordsWithAccentsAreDrawnInTheirLetters) {
  PrintRig rig("211é\ràë\r\rP");
  ASSERT_TRUE(rig.run());
  const auto screen = rig.printedScreen();
  ASSERT_TRUE(screen);
  // É is sprite 31 (colour 2, inverted 1), À 39 (colour 1, inverted 2), Ë 41 (3, inverted 0).
  EXPECT_EQ(screen->pixel(4 * 37 + 5, 39 + 5), 1);
  EXPECT_EQ(screen->pixel(4 * 34 + 5, 79 + 5), 2);
  EXPECT_EQ(screen->pixel(4 * 40 + 5, 79 + 5), 0);
}

TEST(AddMessageLine, ShowsTheLineCentredOnRow24AndRemovesThePrompt) {
  struct Case {
    std::string typed;
    int column;
  } cases[] = {{std::string(35, 'W'), 3}, {"I", 20}, {"", 20}, {"PEACE!", 17}};
  for (const auto& c : cases) {
    testing::TestMachine t(c.typed + "\r");
    t.state->print.WithMessage = true;
    const std::string line = AddMessageLine(*t.machine, t.state->print);
    const ScreenMemory& s = t.machine->screen();
    EXPECT_TRUE(showsText(s, 24, c.column, c.typed)) << c.typed;
    EXPECT_TRUE(showsText(s, 1, 1, std::string(39, ' ')));
    EXPECT_EQ(s.pixel(16, 191), 0) << "guide line removed";
    if (!c.typed.empty()) {
      EXPECT_EQ(line, c.typed);
    }
  }
  testing::TestMachine t("ignored\r");
  t.state->print.WithMessage = false;
  AddMessageLine(*t.machine, t.state->print);
  EXPECT_TRUE(t.machine->keyboard().waiting() || !t.machine->keyboard().scriptEmpty());
}

TEST(QuarterPageLayout, ChoiceOnePrintsSpriteFiveUpsideDownAndInverted) {
  // The field at column 24 takes 15 characters: a 16th would pass column 38 and beeps.
  PrintRig rig("221HELLO\rTHIS IS FIFTEEN!\r\rX\r");
  ASSERT_TRUE(rig.run());
  const auto screen = rig.printedScreen();
  ASSERT_TRUE(screen);
  // sprite 5: 144 x 90 of colour 2 with a colour-0 top-left pixel, drawn upside down: that
  // pixel lands at (0, 89); inverted it is 3, the rest 1; the extra column 144 and row 90 are
  // colour 3.
  EXPECT_EQ(screen->pixel(0, 89), 3);
  EXPECT_EQ(screen->pixel(0, 0), 1);
  EXPECT_EQ(screen->pixel(143, 0), 1);
  EXPECT_EQ(screen->pixel(144, 0), 3);
  EXPECT_EQ(screen->pixel(0, 90), 3);
  EXPECT_EQ(screen->pixel(144, 90), 3);
  EXPECT_EQ(screen->pixel(145, 0), 0);
  EXPECT_EQ(screen->pixel(0, 91), 0);
  // the four lines centred on column 32 at rows 16 to 22, instructions removed
  EXPECT_TRUE(showsText(*screen, 16, 30, "HELLO"));
  EXPECT_TRUE(showsText(*screen, 18, 25, "THIS IS FIFTEEN"));
  EXPECT_EQ(rig.sounds.entries.size(), 1u) << "the beep of the refused 16th";
  EXPECT_TRUE(showsText(*screen, 20, 24, std::string(16, ' ')));
  EXPECT_TRUE(showsText(*screen, 22, 32, "X"));
  for (int y = 0; y <= 100; ++y)
    for (int x = 160; x < 320; ++x) ASSERT_EQ(screen->pixel(x, y), 0) << x << "," << y;
}

TEST(QuarterPageLayout, OkidataCopyStandsFourPixelsFurtherRight) {
  std::optional<ScreenMemory> screens[2];
  for (const int printer : {1, 2}) {
    PrintRig rig(std::to_string(printer) + "23\r\r\r\r");
    ASSERT_TRUE(rig.run());
    screens[printer - 1] = rig.printedScreen();
    ASSERT_TRUE(screens[printer - 1]);
  }
  const ScreenMemory& oki = *screens[0];
  const ScreenMemory& other = *screens[1];
  // sprite 3: 100 x 70; R is 101 x 71
  for (int y = 0; y <= 71; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(oki.pixel(x, y), 0) << x << "," << y;
    for (int x = 0; x <= 101; ++x)
      ASSERT_EQ(oki.pixel(x + 4, y), other.pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(other.pixel(50, 30), 0) << "colour 3 inverted";
  EXPECT_EQ(other.pixel(100, 10), 3);
}

TEST(QuarterPageLayout, ShowsTheFourGraphicsAndReadsAgainWithoutThePrompt) {
  PrintRig rig("220\r9");
  EXPECT_FALSE(rig.run());
  const ScreenMemory& s = rig.machine->screen();
  EXPECT_TRUE(showsText(s, 13, 1, "1"));
  EXPECT_TRUE(showsText(s, 13, 20, "2"));
  EXPECT_TRUE(showsText(s, 22, 1, "3"));
  EXPECT_TRUE(showsText(s, 22, 20, "4"));
  EXPECT_TRUE(showsText(s, 25, 1, "Press Number to Select Graphic - "));
  EXPECT_EQ(rig.machine->text().column(), 34);
  // sprites 2 and 4 at byte column 40, rows 0 and 110
  EXPECT_EQ(s.pixel(161, 1), 2);
  EXPECT_EQ(s.pixel(161, 111), 2);
  EXPECT_EQ(s.pixel(1, 111), 3);
}

}  // namespace
}  // namespace yulora

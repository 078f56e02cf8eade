/*
 * Leads the user through the menus, composes the chosen card as pixels on the machine's screen,
 * then has that screen printed as it stands. What still shows when composing ends gets printed, so
 * prompts are wiped first. The steps share the PrintState in CardDesk, where PrintExit, once set,
 * skips the steps that remain. The printer is chosen before the page because the quarter-page
 * layout shifts its graphic by PrinterChoice.
 */
#include "printing/print_greeting_card.h"

#include <string>

#include "core/field_input.h"
#include "graphics/picture_loader.h"
#include "graphics/sprites.h"
#include "printing/printer_output.h"
#include "printing/quarter_page.h"

namespace yulora {

namespace {

struct MenuText {
  int row, column;
  const char* text;
  bool lineEnd;
};

template <std::size_t N>
void printLines(Machine& m, const MenuText (&lines)[N]) {
  for (const MenuText& l : lines) {
    m.locate(l.row, l.column);
    if (l.lineEnd)
      m.printLine(l.text);
    else
      m.print(l.text);
  }
}

// "Option:  " on the given row, then the answer just after it.
int readOption(Machine& m, int row) {
  m.locate(row, 15);
  m.print("Option:  ");
  // The label's 9 characters fill columns 15 to 23, so the answer lands on its last blank.
  m.locate(row, 23);
  return ReadDigit(m);
}

// Sprite n stands at places[n], so the picture and its places have to be staged before this call.
void drawNumbered(CardDesk& d, int n) {
  DrawSprite(d.machine, d.picture, n, d.places[n]);
}

// "Create Your Own": three lines in the letters of the finale. Leaves PrintExit set when the
// user chooses (E)xit.
void composeOwnWords(CardDesk& d) {
  Machine& m = d.machine;
  // Page 1 skips the Y/N question, so a yes from an earlier card could still be set here.
  d.print.WithMessage = false;
  LoadPicture(m.files(), d.picture, "X11C.HSL", true);
  const int length = d.messageLineLength;
  for (const int r : {8, 13, 18}) {
    m.printAt(r, 15, std::string(length, '_'));
  }
  static constexpr MenuText kHelp[] = {
      {21, 3, "Type a holiday message, pressing ", false},
      {22, 3, "ENTER after each line.  Available", false},
      {23, 3, "characters are A - Z, blank, dash", false},
      {24, 3, "and apostrophe.", false},
  };
  printLines(m, kHelp);
  for (const int r : {8, 13, 18}) {
    m.locate(r, 15);
    const std::string line = FieldInput(m, "A+", length);
    m.printLineAt(r, 15, std::string(length, ' '));
    // The letter tops are 40 pixels apart: rows 8, 13 and 18 give 39, 79 and 119.
    d.art.drawLetters(line, 8 * r - 25);
  }
  // Wipes the help on rows 21 to 24, pixels 160 to 191, before the question takes row 24.
  m.fillBox(16, 152, 296, 195, 0);
  for (;;) {
    m.printAt(24, 15, "(P)rint, or (E)xit - ");
    m.locate(24, 36);
    KeyboardFlush(m);
    m.markScreen("key");
    const Key k = m.waitKey("the (P)rint, or (E)xit question");
    // An empty key becomes 0, which matches neither letter, so the question is asked again.
    const char c = k.empty() ? 0 : k[0];
    if (c == 'e' || c == 'E') {
      d.print.PrintExit = true;
      return;
    }
    if (c == 'p' || c == 'P') break;
  }
  // The question ends at column 35; 24 blanks reach column 38 and keep it off the printout.
  m.printAt(24, 15, std::string(24, ' '));
  InvertScreen(m, d.picture);
}

// The message goes on before the inversion, so it is turned along with the picture. Inverting
// comes last because it overwrites the sprite buffer that the sprites are drawn from.
void composeMouseSoldier(CardDesk& d) {
  d.art.stageMouseSoldier();
  for (const int n : {1, 2, 10}) drawNumbered(d, n);
  AddMessageLine(d.machine, d.print);
  InvertScreen(d.machine, d.picture);
}

void composeGifts(CardDesk& d) {
  d.art.stageGifts();
  drawNumbered(d, 1);
  // Clears the strip around text row 24 (pixels 184 to 191), where AddMessageLine puts its field
  // and the finished line.
  d.machine.fillBox(0, 183, 319, 199, 0);
  AddMessageLine(d.machine, d.print);
}

}  // namespace

void ClearPanel(Machine& m) {
  m.fillBox(12, 11, 306, 186, 0);
}

void PrintGreetingCard(CardDesk& d) {
  // The flag outlives a call, so an exit from an earlier visit would otherwise skip the page menu
  // and the print.
  d.print.PrintExit = false;
  SelectPrinter(d);
  if (!d.print.PrintExit) {
    PrintMenu(d);
    if (!d.print.PrintExit) PrintScreenJob(d.machine, d.print, d.delayCorrection);
  }
  d.machine.clearScreen();
}

void SelectPrinter(CardDesk& d) {
  Machine& m = d.machine;
  ClearPanel(m);
  static constexpr MenuText kText[] = {
      {5, 12, "PRINTER SELECTION", true},
      {7, 4, "1. Okidata 92 without Plug & Play", true},
      {9, 4, "2. Other", true},
      {11, 4, "3. Exit", true},
      {15, 4, "Press 1 if you have an OKIDATA 92", true},
      {16, 4, "without the Qor Plug & Play option.", true},
      {18, 4, "Press 2 if you have any of the", true},
      {19, 4, "other printers listed on the ", true},
      {20, 4, "package.", true},
  };
  printLines(m, kText);
  for (;;) {
    d.print.PrinterChoice = readOption(m, 22);
    if (d.print.PrinterChoice == 3) {
      d.print.PrintExit = true;
      return;
    }
    if (d.print.PrinterChoice == 1 || d.print.PrinterChoice == 2) return;
  }
}

void PrintMenu(CardDesk& d) {
  Machine& m = d.machine;
  ClearPanel(m);
  static constexpr MenuText kKinds[] = {
      {7, 9, "1. Full Page Printout", true},
      {9, 9, "2. 1/4 Page Printout", true},
      {11, 9, "3. Exit", false},
      {15, 4, "Press 1 to print one of the full", false},
      {16, 4, "screen graphics from the program.", false},
      {18, 4, "Press 2 to print one of the 1/4 ", false},
      {19, 4, "screen graphics from the program.", true},
  };
  printLines(m, kKinds);
  for (;;) {
    d.print.PrintKind = readOption(m, 21);
    if (d.print.PrintKind == 3) {
      d.print.PrintExit = true;
      return;
    }
    if (d.print.PrintKind == 1) break;
    if (d.print.PrintKind == 2) {
      // This composes the whole page or sets PrintExit itself, so the full-page menu is skipped
      // either way.
      QuarterPageLayout(d);
      return;
    }
  }

  ClearPanel(m);
  static constexpr MenuText kPages[] = {
      {5, 11, "Full Page Printouts", true},
      {8, 9, "1. Create Your Own", true},
      {10, 9, "2. Mouse and Soldier", true},
      {12, 9, "3. Gifts under Tree", true},
      {14, 9, "4. Exit", false},
      {17, 5, "Select an option by pressing", true},
      {18, 5, "the corresponding number.", true},
  };
  printLines(m, kPages);
  int page = 0;
  for (;;) {
    page = readOption(m, 20);
    if (page == 4) {
      d.print.PrintExit = true;
      return;
    }
    if (page >= 1 && page <= 3) break;
  }

  if (page != 1) {
    std::string answer;
    for (;;) {
      // Printed again on each pass: its last blank is column 38, so a refused answer is wiped.
      m.printLineAt(22, 3, "Print Message with Graphic?(Y/N) -  ");
      m.locate(22, 38);
      answer = FieldInput(m, "A", 1);
      if (answer == "Y" || answer == "N") break;
    }
    d.print.WithMessage = answer == "Y";
  }

  m.clearScreen();
  switch (page) {
    case 1:
      composeOwnWords(d);
      break;
    case 2:
      composeMouseSoldier(d);
      break;
    default:
      composeGifts(d);
      break;
  }
}

std::string AddMessageLine(Machine& m, const PrintState& print) {
  if (!print.WithMessage) return {};
  m.printLineAt(1, 3, "Type message below and press ENTER");
  // the bottom pixel row of text row 24, a guide under the field
  m.line(16, 191, 303, 191, 3);
  m.locate(24, 3);
  const std::string line = FieldInput(m, "X", 35);
  m.printAt(1, 1, std::string(39, ' '));
  // Row 24 includes pixel row 191, so these blanks take the guide away with the typed text.
  m.printAt(24, 1, std::string(39, ' '));
  // A full 35 characters start at 20 - 17 = column 3, and 10 characters at column 15.
  m.printAt(24, 20 - static_cast<int>(line.size()) / 2, line);
  return line;
}

void InvertScreen(Machine& m, PictureState& picture) {
  auto& buffer = picture.SpriteBuffer;
  m.screen().capture(0, 0, kScreenWidth - 1, kScreenHeight - 1, buffer);
  // Colour 0 becomes 3 and 1 becomes 2; a second call would restore the screen.
  m.screen().putBlock(0, 0, buffer, DrawMode::InvertedReplace);
  const long bytes = static_cast<long>(capturedBlockSize(kScreenWidth, kScreenHeight));
  // One copy is charged for the capture and one for putting the block back.
  m.chargeCopies(2, bytes);
}

}  // namespace yulora

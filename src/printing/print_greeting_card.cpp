#include "printing/print_greeting_card.h"

#include <string>

#include "core/field_input.h"
#include "graphics/picture_loader.h"
#include "graphics/sprites.h"
#include "greeting/greeting_menu.h"
#include "printing/printer_output.h"
#include "printing/quarter_page.h"
#include "show/scenes.h"

namespace yulora {

namespace {

struct MenuText {
  int row, column;
  const char* text;
  bool lineEnd;
};

template <std::size_t N>
void printMenu(ShowState& s, const MenuText (&lines)[N]) {
  for (const MenuText& l : lines) {
    s.machine.locate(l.row, l.column);
    if (l.lineEnd)
      s.machine.printLine(l.text);
    else
      s.machine.print(l.text);
  }
}

// Reads a one-digit field at (row, column); an empty answer counts as 0.
int readDigit(ShowState& s, int row, int column) {
  s.machine.locate(row, column);
  s.field.InputMode = "9";
  s.field.FieldMaxLength = 1;
  FieldInput(s);
  return s.field.FieldText.empty() ? 0 : s.field.FieldText[0] - '0';
}

// "Option:  " on the given row, then the answer just after it.
int readOption(ShowState& s, int row) {
  s.machine.locate(row, 15);
  s.machine.print("Option:  ");
  return readDigit(s, row, 23);
}

void drawNumbered(ShowState& s, int n) {
  s.sprites.SpriteIndex = static_cast<std::int16_t>(n);
  DrawSprite(s);
}

void loadLetters(ShowState& s) {
  s.picture.PictureName = "X11C.HSL";
  s.picture.CompressedFlag = kTrue;
  LoadPicture(s);
}

// "Create Your Own": three lines in the letters of the finale. Leaves PrintExit set when the
// user chooses (E)xit.
void composeOwnWords(ShowState& s) {
  Machine& m = s.machine;
  s.print.WithMessage = kFalse;
  loadLetters(s);
  for (const int r : {8, 13, 18}) {
    m.printAt(r, 15, "__________");
  }
  static constexpr MenuText kHelp[] = {
      {21, 3, "Type a holiday message, pressing ", false},
      {22, 3, "ENTER after each line.  Available", false},
      {23, 3, "characters are A - Z, blank, dash", false},
      {24, 3, "and apostrophe.", false},
  };
  printMenu(s, kHelp);
  for (const int r : {8, 13, 18}) {
    m.locate(r, 15);
    s.field.InputMode = "A+";
    s.field.FieldMaxLength = 10;
    FieldInput(s);
    m.printLineAt(r, 15, std::string(10, ' '));
    DrawMessageLine(s, s.field.FieldText, 8 * r - 25);
  }
  m.fillBox(16, 152, 296, 195, 0);
  for (;;) {
    m.printAt(24, 15, "(P)rint, or (E)xit - ");
    m.locate(24, 36);
    KeyboardFlush(s);
    m.markScreen("key");
    const Key k = m.waitKey("the (P)rint, or (E)xit question");
    const char c = k.empty() ? 0 : k[0];
    if (c == 'e' || c == 'E') {
      s.print.PrintExit = kTrue;
      return;
    }
    if (c == 'p' || c == 'P') break;
  }
  m.printAt(24, 15, std::string(24, ' '));
  InvertScreen(s);
}

void composeMouseSoldier(ShowState& s) {
  s.PrintPreview = kTrue;
  MouseSoldierSetUp(s);
  s.PrintPreview = kFalse;
  for (const int n : {1, 2, 10}) drawNumbered(s, n);
  AddMessageLine(s);
  InvertScreen(s);
}

void composeGifts(ShowState& s) {
  s.PrintPreview = kTrue;
  GiftsSetUp(s);
  s.PrintPreview = kFalse;
  drawNumbered(s, 1);
  s.machine.fillBox(0, 183, 319, 199, 0);
  AddMessageLine(s);
}

}  // namespace

void PrintGreetingCard(ShowState& s) {
  s.print.PrintExit = kFalse;
  SelectPrinter(s);
  if (!s.print.PrintExit) {
    PrintMenu(s);
    if (!s.print.PrintExit) PrintScreenJob(s);
  }
  s.machine.clearScreen();
}

void SelectPrinter(ShowState& s) {
  ClearPanel(s);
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
  printMenu(s, kText);
  for (;;) {
    s.print.PrinterChoice = static_cast<std::int16_t>(readOption(s, 22));
    if (s.print.PrinterChoice == 3) {
      s.print.PrintExit = kTrue;
      return;
    }
    if (s.print.PrinterChoice == 1 || s.print.PrinterChoice == 2) return;
  }
}

void PrintMenu(ShowState& s) {
  Machine& m = s.machine;
  ClearPanel(s);
  static constexpr MenuText kKinds[] = {
      {7, 9, "1. Full Page Printout", true},
      {9, 9, "2. 1/4 Page Printout", true},
      {11, 9, "3. Exit", false},
      {15, 4, "Press 1 to print one of the full", false},
      {16, 4, "screen graphics from the program.", false},
      {18, 4, "Press 2 to print one of the 1/4 ", false},
      {19, 4, "screen graphics from the program.", true},
  };
  printMenu(s, kKinds);
  for (;;) {
    s.print.PrintKind = static_cast<std::int16_t>(readOption(s, 21));
    if (s.print.PrintKind == 3) {
      s.print.PrintExit = kTrue;
      return;
    }
    if (s.print.PrintKind == 1) break;
    if (s.print.PrintKind == 2) {
      QuarterPageLayout(s);
      return;
    }
  }

  ClearPanel(s);
  static constexpr MenuText kPages[] = {
      {5, 11, "Full Page Printouts", true},
      {8, 9, "1. Create Your Own", true},
      {10, 9, "2. Mouse and Soldier", true},
      {12, 9, "3. Gifts under Tree", true},
      {14, 9, "4. Exit", false},
      {17, 5, "Select an option by pressing", true},
      {18, 5, "the corresponding number.", true},
  };
  printMenu(s, kPages);
  int page = 0;
  for (;;) {
    page = readOption(s, 20);
    if (page == 4) {
      s.print.PrintExit = kTrue;
      return;
    }
    if (page >= 1 && page <= 3) break;
  }

  if (page != 1) {
    for (;;) {
      m.printLineAt(22, 3, "Print Message with Graphic?(Y/N) -  ");
      m.locate(22, 38);
      s.field.InputMode = "A";
      s.field.FieldMaxLength = 1;
      FieldInput(s);
      if (s.field.FieldText == "Y" || s.field.FieldText == "N") break;
    }
    s.print.WithMessage = s.field.FieldText == "Y" ? kTrue : kFalse;
  }

  m.clearScreen();
  switch (page) {
    case 1:
      composeOwnWords(s);
      break;
    case 2:
      composeMouseSoldier(s);
      break;
    default:
      composeGifts(s);
      break;
  }
}

void AddMessageLine(ShowState& s) {
  if (!s.print.WithMessage) return;
  Machine& m = s.machine;
  m.printLineAt(1, 3, "Type message below and press ENTER");
  // the bottom pixel row of text row 24, a guide under the field
  m.advance(m.screen().line(16, 191, 303, 191, 3) * m.costs().boxPixel);
  m.locate(24, 3);
  s.field.InputMode = "X";
  s.field.FieldMaxLength = 35;
  FieldInput(s);
  m.printAt(1, 1, std::string(39, ' '));
  m.printAt(24, 1, std::string(39, ' '));
  m.printAt(24, 20 - static_cast<int>(s.field.FieldText.size()) / 2, s.field.FieldText);
}

void InvertScreen(ShowState& s) {
  Machine& m = s.machine;
  auto& buffer = s.picture.SpriteBuffer;
  m.screen().capture(0, 0, kScreenWidth - 1, kScreenHeight - 1, buffer);
  m.screen().putBlock(0, 0, buffer, DrawMode::InvertedReplace);
  const long bytes = static_cast<long>(capturedBlockSize(kScreenWidth, kScreenHeight));
  m.advance(2 * (m.costs().copyCall + bytes * m.costs().copyByte));
}

}  // namespace yulora

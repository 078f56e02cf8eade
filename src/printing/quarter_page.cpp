#include "printing/quarter_page.h"

#include <algorithm>
#include <string>

#include "core/field_input.h"
#include "graphics/picture_loader.h"
#include "graphics/sprite_block.h"
#include "graphics/sprites.h"
#include "printing/printer_output.h"

namespace yulora {

namespace {

struct Place {
  std::int16_t column, row;
};
constexpr Place kChoicePlaces[] = {{0, 0}, {40, 0}, {0, 110}, {40, 110}};

// Captures the rectangle and puts it back, costing what a block copy costs.
long blockBytes(int x1, int y1, int x2, int y2) {
  return static_cast<long>(capturedBlockSize(x2 - x1 + 1, y2 - y1 + 1));
}

}  // namespace

void QuarterPageLayout(CardDesk& d) {
  Machine& m = d.machine;
  LoadPicture(m.files(), d.picture, "X10C.HSL", true);
  for (int i = 0; i < 4; ++i) {
    d.places[i + 1].column = kChoicePlaces[i].column;
    d.places[i + 1].row = kChoicePlaces[i].row;
  }

  m.clearScreen();
  for (int n = 1; n <= 4; ++n) DrawSprite(m, d.picture, n, d.places[n], {.NoClip = true});
  for (const auto& [row, column, label] :
       {std::tuple{13, 1, "1"}, {13, 20, "2"}, {22, 1, "3"}, {22, 20, "4"}}) {
    m.printLineAt(row, column, label);
  }
  m.printAt(25, 1, "Press Number to Select Graphic -  ");

  int choice = 0;
  for (;;) {
    m.locate(25, 34);
    choice = ReadDigit(m);
    if (choice == 5) {
      d.print.PrintExit = true;
      return;
    }
    if (choice >= 1 && choice <= 4) break;
  }

  m.clearScreen();
  // The graphic shown as "1" has a larger twin made for the printout.
  const int sprite = choice == 1 ? 5 : choice;
  auto& buffer = d.picture.SpriteBuffer;
  int widthPixels = 0, height = 0;
  if (const auto block = findSprite(buffer, sprite)) {
    DrawImageUpsideDown(m, 0, 0, std::span(buffer).subspan(block->offset, 4 + block->pixelBytes()));
    widthPixels = 4 * block->W;
    height = block->H;
  }

  // The graphic with one more column and row, inverted: paper where it was black, and a thin
  // line along its right and bottom edges. The Okidata's copy stands 4 pixels further right.
  const int right = std::min(widthPixels, kScreenWidth - 1);
  const int bottom = std::min(height, kScreenHeight - 1);
  const int shift = d.print.PrinterChoice == 2 ? 0 : 4;
  m.screen().capture(0, 0, right, bottom, buffer);
  m.screen().putBlock(0, 0, buffer, DrawMode::Xor);
  m.screen().putBlock(shift, 0, buffer, DrawMode::InvertedReplace);
  m.chargeCopies(3, blockBytes(0, 0, right, bottom));

  m.printLineAt(8, 21, "Type message below.");
  m.printLineAt(9, 21, "Press ENTER after");
  m.printLineAt(10, 21, "each line.");
  for (const int r : {16, 18, 20, 22}) {
    m.locate(r, 24);
    const std::string line = FieldInput(m, "X", 16);
    m.printAt(r, 24, std::string(16, ' '));
    m.printAt(r, 32 - static_cast<int>(line.size()) / 2, line);
  }
  m.fillBox(160, 0, 319, 100, 0);
}

}  // namespace yulora

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/sprite_state.h"
#include "support/show_test_disk.h"

namespace yulora::testing {

using Screen = std::array<std::uint8_t, 16384>;

// An independent rendering of the scene scripts on the test pictures: the screen, the sprite
// table and every paced delay with the screen as it stands while the delay runs.
class SceneModel {
 public:
  SceneModel(const Screen& start, const SpriteState& sprites) : screen(start) {
    for (int n = 1; n <= kSpriteTableEntries; ++n)
      table[n] = {sprites.SpriteTable[n].column, sprites.SpriteTable[n].row};
  }

  void load(const std::string& file) { picture = file; }
  void pairs(std::initializer_list<std::pair<int, int>> list) {
    int n = 1;
    for (const auto& [x, y] : list) table[n++] = {x / 4, y};
  }
  void place(int n, int col, int row) { table[n] = {col, row}; }

  // The image part copied unchanged: skip columns and rows into the image, `width` bytes
  // (0: to the image's right edge), every row below skipRows.
  void put(int n, int col, int row, int skipCols = 0, int skipRows = 0, int width = 0) {
    const auto& sizes = testSpriteSizes(picture);
    const int W = sizes[n - 1].W, H = sizes[n - 1].H;
    const int w = width == 0 || width == W ? W - skipCols : width;
    for (int k = 0; skipRows + k < H && row + k < 200; ++k)
      for (int m = 0; m < w; ++m)
        byteAt(col + m, row + k) = testSpriteByte(picture, n, skipCols + m, skipRows + k);
  }

  // A sprite at its table entry, kept inside byte columns 3 to 76.
  void draw(int n, int width = 0, int skipCols = 0, int skipRows = 0) {
    const auto& sizes = testSpriteSizes(picture);
    if (n < 1 || n > static_cast<int>(sizes.size())) return;
    const int W = sizes[n - 1].W;
    if (width == 0) width = W - skipCols;
    int c = table[n].col;
    if (c < 3) {
      skipCols = 3 - c;
      width -= skipCols;
      c = 3;
    }
    if (c + width > 77) width = 77 - c;
    if (c > 76 || width < 0 || skipCols < 0 || width + skipCols > W) return;
    put(n, c, table[n].row, skipCols, skipRows, width);
  }

  // Pixels x1..x2, rows y1..y2, black.
  void box(int x1, int x2, int y1, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        const int shift = 6 - 2 * (x % 4);
        byteAt(x / 4, y) &= static_cast<std::uint8_t>(~(3 << shift));
      }
  }

  void wait(int units) { delays.push_back({units, screen}); }

  std::uint8_t& byteAt(int col, int row) { return screen[(row % 2) * 8192 + (row / 2) * 80 + col]; }

  struct Place {
    int col = 0;
    int row = 0;
  };
  Screen screen;
  std::array<Place, kSpriteTableEntries + 1> table{};
  std::string picture;
  std::vector<DelaySpy::Delay> delays;
};

// Where two screens first differ, as "column c, row r: got g, want w", or empty.
std::string firstDifference(const Screen& got, const Screen& want);

}  // namespace yulora::testing

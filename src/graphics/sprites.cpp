#include "graphics/sprites.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

namespace yulora {

void GRPUT(Machine& m, int destCol, int destRow, const SpriteBlock& block, int skipCols,
           int skipRows, int width, int rows) {
  const int W = block.W, H = block.H;
  const int w = (width == 0 || width == W) ? W - skipCols : width;
  const int r = rows == 0 ? H - skipRows : rows;

  // The part of the w x r run that lies inside both the image and the screen.
  const int k0 = std::max({0, -skipRows, -destRow});
  const int k1 = std::min({r, H - skipRows, kScreenHeight - destRow});
  const int m0 = std::max({0, -skipCols, -destCol});
  const int m1 = std::min({w, W - skipCols, kScreenBytesPerRow - destCol});

  MachineTicks cost = m.costs().copyCall;
  if (k0 < k1 && m0 < m1) {
    auto& screen = m.screen().bytes();
    const std::size_t run = static_cast<std::size_t>(m1 - m0);
    for (int k = k0; k < k1; ++k) {
      const std::uint8_t* src =
          block.pixels.data() + static_cast<std::size_t>(skipRows + k) * W + (skipCols + m0);
      std::memcpy(screen.data() + rowOffset(destRow + k) + destCol + m0, src, run);
    }
    cost += static_cast<MachineTicks>(run) * (k1 - k0) * m.costs().copyByte;
  }
  m.advance(cost);
}

void ResetDrawState(ShowState& s) {
  SpriteDrawState& d = s.sprites.DrawState;
  d.Width = 0;
  d.SkipCols = 0;
  d.SkipRows = 0;
  d.Rows = 0;
}

void DrawSprite(ShowState& s) {
  const int n = s.sprites.SpriteIndex;
  const auto block = findSprite(s.picture.SpriteBuffer, n);
  if (block && n >= 1 && n <= kSpriteTableEntries) {
    const SpriteDrawState& d = s.sprites.DrawState;
    const SpritePlace place = s.sprites.SpriteTable[n];
    const int W = block->W;
    int width = d.Width, skipCols = d.SkipCols;
    if (width == 0) width = W - skipCols;
    int c = place.column;
    bool draw = true;
    if (d.NoClip == 0) {
      if (place.column < 3) {
        skipCols = 3 - place.column;
        c = 3;
        width -= skipCols;
      }
      if (c + width > 77) width = 77 - c;
      if (c < 3 || c > 76) draw = false;
      if (width + skipCols > W || skipCols < 0 || width < 0) draw = false;
    }
    if (draw) GRPUT(s.machine, c, place.row, *block, skipCols, d.SkipRows, width, d.Rows);
  }
  ResetDrawState(s);
}

void readCoordinateLine(ShowState& s, std::string_view line, int count) {
  auto next = [&line]() -> int {
    const std::size_t comma = line.find(',');
    std::string_view item = line.substr(0, comma);
    line = comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    if (item.empty() || ec != std::errc{} || end != item.data() + item.size())
      throw std::invalid_argument("coordinate line: bad item \"" + std::string(item) + "\"");
    return v;
  };
  for (int n = 1; n <= count && n <= kSpriteTableEntries; ++n) {
    const int x = next();
    const int y = next();
    s.sprites.SpriteTable[n].column = static_cast<std::int16_t>(x / 4);
    s.sprites.SpriteTable[n].row = static_cast<std::int16_t>(y);
  }
}

}  // namespace yulora

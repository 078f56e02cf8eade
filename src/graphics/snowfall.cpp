#include "graphics/snowfall.h"

#include <algorithm>

namespace yulora {

namespace {

constexpr std::uint8_t kNoColour = 0xC0;  // a saved colour 3 means nothing is saved
constexpr int kFlakeColour = 3;

std::uint16_t rotate16(std::uint16_t v) {
  return static_cast<std::uint16_t>((v >> 1) | (v << 15));
}
std::uint8_t rotate8(std::uint8_t v) {
  return static_cast<std::uint8_t>((v >> 1) | (v << 7));
}

// One step of the flake generator: a new speed and column for the flake.
void nextFlake(SnowState& snow, Flake& f) {
  std::uint16_t seed = static_cast<std::uint16_t>(snow.Seed + 0x9248);
  seed = rotate16(rotate16(seed));
  f.Speed = static_cast<std::uint8_t>((seed & 3) + 3);
  seed = rotate16(seed);
  snow.Seed = seed;
  f.FlakeX = static_cast<std::int16_t>((seed >> 8) + (seed & 0x7F));
}

// The screen byte that holds pixel (x, y), and its shift; flake columns past 319 run into the
// next row as they always did, but nothing past the screen memory is ever touched.
std::uint8_t* pixelByte(Machine& m, int x, int y, int& shift) {
  if (x < 0 || y < 0 || y >= kScreenHeight) return nullptr;
  const int offset = rowOffset(y) + x / 4;
  if (offset >= kScreenBytes) return nullptr;
  shift = 6 - 2 * (x % 4);
  return &m.screen().bytes()[static_cast<std::size_t>(offset)];
}

}  // namespace

void InitSnow(SnowState& snow, int count) {
  count = std::clamp(count, 0, kMaxFlakes);
  snow.FlakeCount = static_cast<std::int16_t>(count);
  for (int i = 0; i < count; ++i) {
    Flake& f = snow.flakes[i];
    nextFlake(snow, f);
    std::uint8_t k = static_cast<std::uint8_t>(snow.Seed & 0x7F);
    f.Saved = kNoColour;
    const std::uint16_t a = static_cast<std::uint16_t>(f.FlakeX + snow.Seed);
    k = rotate8(k);
    std::uint8_t v = static_cast<std::uint8_t>(rotate8(static_cast<std::uint8_t>(a & 0xFF)) + k);
    v = static_cast<std::uint8_t>(v + rotate8(static_cast<std::uint8_t>(a >> 8)));
    v = rotate8(v);
    k = rotate8(k);
    v = static_cast<std::uint8_t>(v + k);
    f.FlakeY = v;
  }
}

void SetSnowArea(SnowState& snow, int left, int top, int right, int bottom) {
  snow.AreaLeft = static_cast<std::int16_t>(left);
  snow.AreaTop = static_cast<std::int16_t>(top);
  snow.AreaRight = static_cast<std::int16_t>(right);
  snow.AreaBottom = static_cast<std::int16_t>(bottom);
}

void AdvanceSnow(Machine& m, SnowState& snow, int passes) {
  const int count = std::clamp<int>(snow.FlakeCount, 0, kMaxFlakes);
  for (int pass = 0; pass < passes; ++pass) {
    for (int i = 0; i < count; ++i) {
      Flake& f = snow.flakes[i];
      int shift = 0;
      // Erase, unless something else has been drawn over the flake since.
      if (f.Saved != kNoColour) {
        if (std::uint8_t* b = pixelByte(m, f.FlakeX, f.FlakeY, shift);
            b && ((*b >> shift) & 3) == kFlakeColour)
          *b = static_cast<std::uint8_t>((*b & ~(3 << shift)) | ((f.Saved >> 6) << shift));
      }
      const int y = f.FlakeY + f.Speed;
      if (y > 199) {
        f.FlakeY = static_cast<std::uint8_t>(snow.AreaTop);
        nextFlake(snow, f);
        f.Saved = kNoColour;
        continue;
      }
      f.FlakeY = static_cast<std::uint8_t>(y);
      if (f.FlakeX < snow.AreaLeft || f.FlakeX > snow.AreaRight || y < snow.AreaTop ||
          y > snow.AreaBottom) {
        f.Saved = kNoColour;
        continue;
      }
      std::uint8_t* b = pixelByte(m, f.FlakeX, y, shift);
      if (!b) {
        f.Saved = kNoColour;
        continue;
      }
      f.Saved = static_cast<std::uint8_t>(((*b >> shift) & 3) << 6);
      *b = static_cast<std::uint8_t>(*b | (kFlakeColour << shift));
    }
    m.spend(&CostTable::snowFlake, count);
  }
}

}  // namespace yulora

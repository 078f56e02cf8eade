/*
 * Scales the screen by working out once, for each axis, which screen pixels every picture pixel
 * covers, then applying those tables on each draw. A screen row is first decoded and stretched to
 * the picture's width; picture rows are then copied from one stretched row or mixed from two
 * neighbours.
 */
#include "host/window/picture_fit.h"

#include <algorithm>
#include <cstring>

namespace yulora {

namespace {

constexpr int kWhole = 256;

// Integer arithmetic keeps the edges exact. With size 3 over screenSize 2, picture pixel 1 spans
// [2, 4) and the edge lies at 3, so its share is 128 of 256; pixels 0 and 2 are whole.
std::vector<PictureFit::Cover> covers(int size, int screenSize) {
  std::vector<PictureFit::Cover> result(std::max(size, 0));
  for (int i = 0; i < size; ++i) {
    // In 1/size of a screen pixel: picture pixel i spans [from, to).
    const long from = long(i) * screenSize, to = long(i + 1) * screenSize;
    const int first = static_cast<int>(from / size);
    const long edge = long(first + 1) * size;
    const int share = to <= edge ? kWhole : static_cast<int>((edge - from) * kWhole / (to - from));
    // The last screen pixel has no next one to share with.
    result[i] = {first, first + 1 >= screenSize ? kWhole : share};
  }
  return result;
}

// Each byte of the two colours in its share, so any order of four channels mixes alike.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int share) {
  const std::uint32_t rest = kWhole - share;
  // The two weights add up to 256, so a channel's sum is at most 255 * 256 and cannot carry into
  // the next channel, 16 bits up.
  const std::uint32_t evens = ((a & 0x00FF00FFu) * share + (b & 0x00FF00FFu) * rest) >> 8;
  const std::uint32_t odds = ((a >> 8) & 0x00FF00FFu) * share + ((b >> 8) & 0x00FF00FFu) * rest;
  return (evens & 0x00FF00FFu) | (odds & 0xFF00FF00u);
}

}  // namespace

PictureFit::PictureFit(int width, int height)
    : across_(covers(width, kScreenWidth)), down_(covers(height, kScreenHeight)) {
  for (auto& row : spread_) row.resize(across_.size());
}

void PictureFit::spread(const std::array<std::uint8_t, kScreenBytes>& screen,
                        const Colours& colours, int row, std::uint32_t* out) {
  std::uint32_t line[kScreenWidth];
  const int off = rowOffset(row);
  for (int b = 0; b < kScreenBytesPerRow; ++b) {
    const std::uint8_t v = screen[off + b];
    line[4 * b + 0] = colours[(v >> 6) & 3];
    line[4 * b + 1] = colours[(v >> 4) & 3];
    line[4 * b + 2] = colours[(v >> 2) & 3];
    line[4 * b + 3] = colours[v & 3];
  }
  for (std::size_t x = 0; x < across_.size(); ++x) {
    const Cover c = across_[x];
    out[x] = c.share == kWhole ? line[c.first] : mix(line[c.first], line[c.first + 1], c.share);
  }
}

void PictureFit::draw(const std::array<std::uint8_t, kScreenBytes>& screen,
                      const Colours& colours, std::uint32_t* out, int pitch) {
  // The screen or colours may have changed since the last draw, so rows kept from it must not be
  // reused.
  spreadRow_[0] = spreadRow_[1] = -1;
  // The screen rows come in order, each spread once into whichever slot holds the older row.
  auto spreadOf = [&](int row) -> const std::uint32_t* {
    for (int s = 0; s < 2; ++s)
      if (spreadRow_[s] == row) return spread_[s].data();
    // Rows only ascend, so the lower number is the older one. This also keeps `first` valid below
    // while the row after it is spread into the other slot.
    const int s = spreadRow_[0] < spreadRow_[1] ? 0 : 1;
    spread(screen, colours, row, spread_[s].data());
    spreadRow_[s] = row;
    return spread_[s].data();
  };
  const std::size_t width = across_.size();
  for (std::size_t y = 0; y < down_.size(); ++y) {
    // The pitch is in bytes and may exceed the row's pixels, hence the step through a byte
    // pointer.
    auto* target = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                                    y * static_cast<std::size_t>(pitch));
    const Cover c = down_[y];
    const std::uint32_t* first = spreadOf(c.first);
    if (c.share == kWhole) {
      std::memcpy(target, first, width * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* next = spreadOf(c.first + 1);
    for (std::size_t x = 0; x < width; ++x) target[x] = mix(first[x], next[x], c.share);
  }
}

}  // namespace yulora

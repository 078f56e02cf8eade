#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/screen_memory.h"

namespace yulora {

// The screen at a size of the window's choosing, made in one pass: a window pixel that lies
// within one screen pixel takes its colour, and one across the edge of two takes both in the
// share it covers of each, so pixels stay even and crisp at any size, not only whole
// multiples.
class PictureFit {
 public:
  using Colours = std::array<std::uint32_t, 4>;  // the palette in the window's own pixels

  PictureFit() = default;
  PictureFit(int width, int height);

  int width() const { return static_cast<int>(across_.size()); }
  int height() const { return static_cast<int>(down_.size()); }

  // Writes the picture into `out`, `pitch` bytes a row, `width` by `height` pixels of four
  // bytes with a byte a channel, whatever their order.
  void draw(const std::array<std::uint8_t, kScreenBytes>& screen, const Colours& colours,
            std::uint32_t* out, int pitch);

  // Where one pixel of the picture falls on the screen: on `first`, and on the next pixel
  // as far as `share` of 256 falls short.
  struct Cover {
    int first;
    int share;
  };
  const std::vector<Cover>& across() const { return across_; }
  const std::vector<Cover>& down() const { return down_; }

 private:
  void spread(const std::array<std::uint8_t, kScreenBytes>& screen, const Colours& colours,
              int row, std::uint32_t* out);

  std::vector<Cover> across_, down_;
  // The last two screen rows spread to the picture's width, and which rows they are.
  std::vector<std::uint32_t> spread_[2];
  int spreadRow_[2] = {-1, -1};
};

}  // namespace yulora

// Picture files are data from disk: truncated, corrupted and random ones must load and draw
// without touching anything outside the buffers and the screen (run under the sanitizers).

#include <gtest/gtest.h>

#include <random>

#include "graphics/effects.h"
#include "graphics/picture_file.h"
#include "graphics/picture_loader.h"
#include "graphics/snowfall.h"
#include "graphics/sprites.h"
#include "show/scene_script.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

std::vector<std::uint8_t> validPicture(std::mt19937& rng, bool compressed) {
  std::vector<SpriteImage> sprites;
  const int count = 1 + static_cast<int>(rng() % 12);
  for (int i = 0; i < count; ++i) {
    SpriteImage s{4 * (1 + static_cast<int>(rng() % 30)), 1 + static_cast<int>(rng() % 60), {}};
    const int band = 1 + static_cast<int>(rng() % 40);
    for (int p = 0; p < s.width * s.height; ++p)
      s.pixels.push_back(static_cast<std::uint8_t>((p / band + i) % 4));
    sprites.push_back(std::move(s));
  }
  return writePictureFile(sprites, compressed);
}

// One of several kinds of damage.
std::vector<std::uint8_t> damaged(std::mt19937& rng, std::vector<std::uint8_t> f) {
  auto at = [&](std::size_t n) { return n == 0 ? 0 : rng() % n; };
  switch (rng() % 6) {
    case 0:  // cut short
      f.resize(at(f.size() + 1));
      break;
    case 1:  // bytes changed here and there
      for (int k = 0, n = 1 + static_cast<int>(rng() % 8); k < n && !f.empty(); ++k)
        f[at(f.size())] = static_cast<std::uint8_t>(rng());
      break;
    case 2:  // a directory entry or a block size anywhere
      if (f.size() >= 4) {
        const std::size_t p = at(std::min<std::size_t>(f.size() - 1, 64)) & ~std::size_t{1};
        f[p] = static_cast<std::uint8_t>(rng());
        if (p + 1 < f.size()) f[p + 1] = static_cast<std::uint8_t>(rng());
      }
      break;
    case 3:  // garbage
      f.assign(at(40'000), 0);
      for (auto& b : f) b = static_cast<std::uint8_t>(rng());
      break;
    case 4:  // the stream length or the first entry at its largest
      if (f.size() >= 2) f[0] = f[1] = 0xFF;
      break;
    default:  // trailing garbage
      for (int k = 0, n = static_cast<int>(rng() % 100); k < n; ++k)
        f.push_back(static_cast<std::uint8_t>(rng()));
  }
  return f;
}

TEST(PictureRobustness, DamagedFilesLoadAndEverySpriteDrawsOrIsAbsent) {
  std::mt19937 rng(20231224);
  testing::TestMachine t;
  ShowState& s = *t.state;
  InitSnow(s.snow, 400);
  SetSnowArea(s.snow, 12, 12, 307, 187);
  const int places[][2] = {{3, 11}, {-40, 0},        {76, 199},       {77, 190},
                           {0, -5}, {-32768, 32767}, {32767, -32768}, {40, 100}};
  for (int file = 0; file < 3000; ++file) {
    const bool compressed = rng() % 2 == 0;
    std::vector<std::uint8_t> bytes = damaged(rng, validPicture(rng, compressed));
    if (file % 10 == 0) {
      // Now and then through the disk, as the scenes load them.
      t.disk.write("FUZZ.HSL", std::string(bytes.begin(), bytes.end()));
      LoadPicture(t.machine->files(), s.picture, "FUZZ.HSL", compressed);
    } else if (compressed) {
      const std::size_t n = std::min<std::size_t>(bytes.size(), kPackedBufferBytes);
      std::copy_n(bytes.begin(), n, s.picture.PackedBuffer.begin());
      s.picture.PackedBytes = n;
      ExpandPicture(s.picture);
    } else {
      const std::size_t n = std::min<std::size_t>(bytes.size(), kSpriteBufferBytes);
      std::copy_n(bytes.begin(), n, s.picture.SpriteBuffer.begin());
    }

    // Blocks are read from an exact copy as well, so that a read past the end is caught.
    const std::vector<std::uint8_t> exact(s.picture.SpriteBuffer.begin(),
                                          s.picture.SpriteBuffer.end());
    for (int n = 1; n <= 40; ++n) {
      const auto block = findSprite(exact, n);
      if (block) {
        ASSERT_LE(block->offset + 4 + block->pixelBytes(), exact.size());
        GRPUT(*t.machine, static_cast<int>(rng() % 90) - 5, static_cast<int>(rng() % 220) - 10,
              *block, 0, 0, 0, 0);
      }
      if (n <= kSpriteTableEntries) {
        const auto* p = places[rng() % std::size(places)];
        s.sprites.SpriteTable[n] = {static_cast<std::int16_t>(p[0]),
                                    static_cast<std::int16_t>(p[1])};
      }
      const SpriteDrawState options{static_cast<int>(rng() % 4 == 0 ? rng() % 100 : 0),
                                    static_cast<int>(rng() % 4 == 0 ? rng() % 100 : 0),
                                    static_cast<int>(rng() % 4 == 0 ? rng() % 300 : 0),
                                    static_cast<int>(rng() % 4 == 0 ? rng() % 300 : 0),
                                    rng() % 3 == 0};
      DrawSprite(s, n, options);
    }
    if (file % 100 == 0) {
      const int n = static_cast<int>(1 + rng() % 3);
      ZoomReveal(s, n, 40, 100, 10, file % 200 == 0);
      StaircaseWipe(s, n, 12, 11, 300, 2, 5);
      AdvanceSnow(*t.machine, s.snow, 1);
    }
  }
}

}  // namespace
}  // namespace yulora

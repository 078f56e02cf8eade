// Picture files as the show loads them: loaded through the disk, expanded, every sprite drawn
// at places inside and outside the picture window, the effects run on them; and the same
// bytes through the picture tool's reader.
#include <algorithm>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_machine.h"
#include "graphics/effects.h"
#include "graphics/picture_file.h"
#include "graphics/picture_loader.h"
#include "graphics/snowfall.h"
#include "graphics/sprites.h"
#include "show/scene_script.h"

using namespace yulora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool compressed = (data[0] & 1) != 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);

  try {
    const auto expanded =
        compressed ? expandPictureFile(file) : std::vector<std::uint8_t>(file.begin(), file.end());
    readSpriteSet(expanded);
  } catch (const PictureError&) {
  }

  fuzz::writeScratch("FUZZ.HSL", file.data(), file.size());
  fuzz::FuzzMachine f;
  ShowState& s = *f.state;
  InitSnow(s.snow, 50);
  SetSnowArea(s.snow, 12, 12, 307, 187);
  LoadPicture(s, "FUZZ.HSL", compressed);

  const int places[][2] = {{3, 11}, {-40, 0}, {76, 199}, {0, -5}, {-32768, 32767}, {40, 100}};
  for (int sprite = 1; sprite <= kSpriteTableEntries; ++sprite) {
    const auto& place = places[sprite % std::size(places)];
    s.sprites.SpriteTable[sprite] = {static_cast<std::int16_t>(place[0]),
                                     static_cast<std::int16_t>(place[1])};
    DrawSprite(s, sprite, {.NoClip = sprite % 7 == 0});
  }
  s.sprites.SpriteTable[1] = {20, 60};
  ZoomReveal(s, 1, 20, 12, 3, true);
  StaircaseWipe(s, 2, 80, 40, 240, 8, 4);
  s.sprites.AnimSprite = 3;
  ClosingFrame(s, 100, 60, 220, 140, 1, 3, 2);
  AdvanceSnow(s.machine, s.snow, 5);
  return 0;
}

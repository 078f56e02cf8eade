// Sprite PNGs as pack reads them, and the picture file made from what they hold.
#include <cstdint>
#include <span>

#include "graphics/picture_file.h"

using namespace yulora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const SpriteImage sprite = decodeSpritePng(std::span(data, size), "01.png");
    writePictureFile({sprite}, true);
    writePictureFile({sprite, sprite}, false);
  } catch (const PictureError&) {
  }
  return 0;
}

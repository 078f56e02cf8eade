#include "graphics/png_chunks.h"

#include <array>
#include <cstring>

#include "graphics/picture_file.h"

namespace yulora {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk is its length, its type, its data and a check sum.
constexpr std::size_t kChunkFrame = 12;

std::uint32_t bigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

void checkPngChunks(std::span<const std::uint8_t> png, const std::string& name) {
  // What is not a PNG at all is the library's to refuse, with its own words.
  if (png.size() < kSignature.size() ||
      std::memcmp(png.data(), kSignature.data(), kSignature.size()) != 0)
    return;
  std::size_t at = kSignature.size();
  while (png.size() - at >= kChunkFrame) {
    const std::uint32_t length = bigEndian(&png[at]);
    const std::size_t left = png.size() - at - kChunkFrame;
    if (length > left) {
      throw PictureError(name + ": damaged: a chunk at byte " + std::to_string(at) + " claims " +
                         std::to_string(length) + " bytes where " + std::to_string(left) +
                         " follow");
    }
    if (std::memcmp(&png[at + 4], "IEND", 4) == 0) return;
    at += kChunkFrame + length;
  }
}

}  // namespace yulora

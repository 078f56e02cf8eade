#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace yulora {

// A refusal of the picture tool; the message says what and by how much.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest picture file any reader takes: a compressed file's two length bytes and the
// longest stream they can name (an uncompressed file is shorter still).
inline constexpr std::size_t kLargestPictureFile = 2 + 65'535;

// One sprite as colour indices 0-3, row after row.
struct SpriteImage {
  int width = 0;  // pixels, a multiple of 4
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The fourth character of a picture file's name says its form: C compressed, N not.
bool nameSaysCompressed(const std::filesystem::path& file);

// The uncompressed form of a sprite set: the directory, then each block, a block of odd
// length followed by one zero byte so that the next starts on a word. Refuses a width that
// is not a multiple of 4 and a set that expands past the sprite buffer.
std::vector<std::uint8_t> buildSpriteSet(const std::vector<SpriteImage>& sprites);

// The compressed file: the stream length, high byte first, then the run-length stream.
std::vector<std::uint8_t> compressPicture(std::span<const std::uint8_t> expanded);

// The uncompressed form held in a compressed file; refuses a stream that is cut short,
// whose runs reach past its end, or that expands past the sprite buffer.
std::vector<std::uint8_t> expandPictureFile(std::span<const std::uint8_t> file);

// The sprites of an uncompressed form, as many as its first directory entry says; refuses
// a sprite whose block does not lie wholly inside the bytes given, or that is empty.
std::vector<SpriteImage> readSpriteSet(std::span<const std::uint8_t> expanded);

// The file bytes of a picture, compressed or not.
std::vector<std::uint8_t> writePictureFile(const std::vector<SpriteImage>& sprites,
                                           bool compressed);

// Sprite PNGs: read in the four colours of the normal palette (indexed, grey or RGB), and
// written as indexed images in that palette. An image with more pixels than a picture file
// can hold is refused as soon as its header is read, before anything is allocated for it.
inline constexpr std::size_t kLargestSpritePng = 1u << 20;
SpriteImage readSpritePng(const std::filesystem::path& file);
SpriteImage decodeSpritePng(std::span<const std::uint8_t> png, const std::string& name);
void writeSpritePng(const SpriteImage& sprite, const std::filesystem::path& file);

// The sprite files 01.png, 02.png, ... of a folder, in order; refuses a gap in the numbers.
std::vector<std::filesystem::path> spriteFiles(const std::filesystem::path& dir);

}  // namespace yulora

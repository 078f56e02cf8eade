/*
 * Converts sprites between PNG images and the picture file's bytes, in both directions.
 * SpriteImage is the form in the middle, with one byte per pixel holding 0 to 3. On the way in,
 * decodeSpritePng makes the images, buildSpriteSet packs them behind a directory and
 * compressPicture may shorten the result. On the way out, expandPictureFile undoes the
 * compression, readSpriteSet unpacks the blocks and writeSpritePng saves each one. Input that
 * breaks the format or passes a buffer limit is refused with a PictureError naming the place.
 */
#include "graphics/picture_file.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "graphics/picture_state.h"
#include "graphics/png_chunks.h"
#include "graphics/sprite_block.h"
#include "image/png_writer.h"
#include "machine/palette.h"
#include "system/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

std::string hexColour(const Rgb& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c[0], c[1], c[2]);
  return buf;
}

// Low byte first, unlike the stream length of a compressed file, which is high byte first. A value
// above 65535 would lose its upper bits, so callers check sizes beforehand.
void putWord(std::vector<std::uint8_t>& out, std::size_t at, unsigned v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Four bytes of width and height, then one byte for every four pixels. A 12 x 5 sprite takes 4 +
// 15 = 19 bytes, and 20 when padded.
std::size_t rawBlockSize(const SpriteImage& s) {
  return 4 + static_cast<std::size_t>(s.width / 4) * s.height;
}

std::size_t paddedBlockSize(const SpriteImage& s) {
  return rawBlockSize(s) + rawBlockSize(s) % 2;
}

}  // namespace

bool nameSaysCompressed(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.size() >= 4 && std::toupper(static_cast<unsigned char>(name[3])) == 'C';
}

// The layout is a directory of one word per sprite followed by the blocks. Everything is measured
// and checked first, so the output is allocated once at its final size.
std::vector<std::uint8_t> buildSpriteSet(const std::vector<SpriteImage>& sprites) {
  std::size_t total = 2 * sprites.size();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const SpriteImage& s = sprites[i];
    if (s.width % 4 != 0) {
      const int over = s.width % 4;
      throw PictureError("sprite " + std::to_string(i + 1) + ": width " + std::to_string(s.width) +
                         " pixels is not a multiple of 4 (" + std::to_string(over) + " over " +
                         std::to_string(s.width - over) + ", or " + std::to_string(4 - over) +
                         " short of " + std::to_string(s.width - over + 4) + ")");
    }
    // The width is stored in bits, two per pixel, so 32767 pixels (65534) is the widest that fits
    // a word.
    if (2 * s.width > 0xFFFF || s.height > 0xFFFF)
      throw PictureError("sprite " + std::to_string(i + 1) + ": " + std::to_string(s.width) +
                         " x " + std::to_string(s.height) +
                         " pixels is past the 32767 x 65535 a block can hold");
    total += paddedBlockSize(s);
  }
  // The last block needs no filler.
  if (!sprites.empty() && paddedBlockSize(sprites.back()) != rawBlockSize(sprites.back())) --total;
  if (total > static_cast<std::size_t>(kSpriteBufferBytes))
    throw PictureError("the sprites expand to " + std::to_string(total) + " bytes, " +
                       std::to_string(total - kSpriteBufferBytes) + " bytes past the limit of " +
                       std::to_string(kSpriteBufferBytes));

  std::vector<std::uint8_t> out(total, 0);
  std::size_t at = 2 * sprites.size();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const SpriteImage& s = sprites[i];
    // The directory holds half the byte offset, which is why blocks must start at even bytes. With
    // three sprites the directory takes 6 bytes and the first entry is 3.
    putWord(out, 2 * i, static_cast<unsigned>(at / 2));
    putWord(out, at, static_cast<unsigned>(2 * s.width));
    putWord(out, at + 2, static_cast<unsigned>(s.height));
    std::size_t p = at + 4;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; x += 4, ++p) {
        const std::uint8_t* px = &s.pixels[static_cast<std::size_t>(y) * s.width + x];
        // The leftmost pixel goes in the top two bits: 1, 2, 3, 0 becomes 0x6C. A pixel value
        // above 3 would spill into its neighbour.
        out[p] = static_cast<std::uint8_t>((px[0] << 6) | (px[1] << 4) | (px[2] << 2) | px[3]);
      }
    at += paddedBlockSize(s);
  }
  return out;
}

// After the two length bytes come runs: a count of 1 to 127 with that many bytes as they are, or
// 128 plus a count with one byte to repeat. The input 5 5 5 5 7 8 becomes 0 5, then 132 5, then 2
// 7 8.
std::vector<std::uint8_t> compressPicture(std::span<const std::uint8_t> in) {
  std::vector<std::uint8_t> out{0, 0};
  std::vector<std::uint8_t> literal;
  auto flush = [&] {
    if (literal.empty()) return;
    out.push_back(static_cast<std::uint8_t>(literal.size()));
    out.insert(out.end(), literal.begin(), literal.end());
    literal.clear();
  };
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t run = 1;
    while (i + run < in.size() && run < 127 && in[i + run] == in[i]) ++run;
    // A pair costs two bytes as a repeat and would also break the literal around it, so repeats
    // start at three. The cap of 127 keeps 128 + run within a byte.
    if (run >= 3) {
      flush();
      out.push_back(static_cast<std::uint8_t>(128 + run));
      out.push_back(in[i]);
      i += run;
    } else {
      literal.push_back(in[i++]);
      // A literal count of 128 or more would be read back as a repeat.
      if (literal.size() == 127) flush();
    }
  }
  flush();
  const std::size_t n = out.size() - 2;
  if (n > 0xFFFF)
    throw PictureError("the stream is " + std::to_string(n) +
                       " bytes, past the 65535 its length holds");
  out[0] = static_cast<std::uint8_t>(n >> 8);
  out[1] = static_cast<std::uint8_t>(n & 0xFF);
  return out;
}

std::vector<std::uint8_t> expandPictureFile(std::span<const std::uint8_t> file) {
  if (file.size() < 2)
    throw PictureError("the file is " + std::to_string(file.size()) +
                       " bytes long, too short for the stream length");
  // High byte first. Bytes after the stream's end are ignored, but a stream longer than the file
  // is refused.
  const std::size_t n = 256u * file[0] + file[1];
  if (2 + n > file.size())
    throw PictureError("the stream length says " + std::to_string(n) + " bytes but only " +
                       std::to_string(file.size() - 2) + " follow");
  if (2 + n > static_cast<std::size_t>(kPackedBufferBytes))
    throw PictureError("the file's stream ends at byte " + std::to_string(2 + n) + ", " +
                       std::to_string(2 + n - kPackedBufferBytes) + " bytes past the limit of " +
                       std::to_string(kPackedBufferBytes));
  const std::uint8_t* s = file.data() + 2;
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t at = i;
    const unsigned c = s[i++];
    const std::size_t take = c <= 127 ? c : 1;
    // Checked before the bytes are read, so a run cut off by the end cannot read past the stream.
    if (i + take > n)
      throw PictureError("the run at stream byte " + std::to_string(at) + " reaches " +
                         std::to_string(i + take - n) + " bytes past the stream's end");
    if (c <= 127)
      out.insert(out.end(), s + i, s + i + c);
    else
      out.insert(out.end(), c - 128, s[i]);
    i += take;
    // Checked after every run, so the output passes the limit by at most 127 bytes before it is
    // refused.
    if (out.size() > static_cast<std::size_t>(kSpriteBufferBytes))
      throw PictureError("the stream expands past " + std::to_string(kSpriteBufferBytes) +
                         " bytes (the run at stream byte " + std::to_string(at) + ")");
  }
  return out;
}

std::vector<SpriteImage> readSpriteSet(std::span<const std::uint8_t> expanded) {
  std::vector<SpriteImage> sprites;
  const int count = spriteCount(expanded);
  for (int n = 1; n <= count; ++n) {
    const std::size_t entry = 2 * static_cast<std::size_t>(n - 1);
    if (entry + 2 > expanded.size())
      throw PictureError("sprite " + std::to_string(n) + ": its directory entry lies past the " +
                         std::to_string(expanded.size()) + " bytes of the picture");
    // Undoes the halving in buildSpriteSet.
    const std::size_t offset = 2 * static_cast<std::size_t>(wordAt(expanded, entry));
    const auto block = blockAt(expanded, offset);
    if (!block) {
      std::string what =
          "sprite " + std::to_string(n) + ": its block at byte " + std::to_string(offset);
      // The size is quoted only when the four header bytes lie inside the picture; dividing the
      // width in bits by 8 gives bytes.
      if (offset + 4 <= expanded.size())
        what += " (" + std::to_string(wordAt(expanded, offset) / 8) + " bytes x " +
                std::to_string(wordAt(expanded, offset + 2)) + " rows)";
      throw PictureError(what + " reaches past the " + std::to_string(expanded.size()) +
                         " bytes of the picture");
    }
    if (block->W == 0 || block->H == 0)
      throw PictureError("sprite " + std::to_string(n) + " is empty (" + std::to_string(block->W) +
                         " bytes x " + std::to_string(block->H) + " rows)");
    // W counts bytes of four pixels. The loop below takes each byte's top two bits first, so 0x6C
    // gives back 1, 2, 3, 0.
    SpriteImage img{4 * block->W, block->H, {}};
    img.pixels.reserve(static_cast<std::size_t>(img.width) * img.height);
    for (std::uint8_t b : block->pixels)
      for (int shift = 6; shift >= 0; shift -= 2)
        img.pixels.push_back(static_cast<std::uint8_t>((b >> shift) & 3));
    sprites.push_back(std::move(img));
  }
  return sprites;
}

// An uncompressed file is the sprite set itself, with no length in front. A compressed one must
// meet two limits, expanded in buildSpriteSet and packed here.
std::vector<std::uint8_t> writePictureFile(const std::vector<SpriteImage>& sprites,
                                           bool compressed) {
  std::vector<std::uint8_t> expanded = buildSpriteSet(sprites);
  if (!compressed) return expanded;
  std::vector<std::uint8_t> packed = compressPicture(expanded);
  if (packed.size() > static_cast<std::size_t>(kPackedBufferBytes))
    throw PictureError("compressed to " + std::to_string(packed.size()) + " bytes, " +
                       std::to_string(packed.size() - kPackedBufferBytes) +
                       " bytes past the limit of " + std::to_string(kPackedBufferBytes));
  return packed;
}

SpriteImage readSpritePng(const fs::path& file) {
  const std::string name = file.filename().string();
  try {
    // File errors are rethrown as PictureError, so a caller has one type to catch for a bad
    // sprite.
    return decodeSpritePng(readWholeFile(file, kLargestSpritePng, "sprite PNG"), name);
  } catch (const FileError& e) {
    throw PictureError(e.what());
  }
}

SpriteImage decodeSpritePng(std::span<const std::uint8_t> png, const std::string& name) {
  // The chunks are checked before libpng sees the data.
  checkPngChunks(png, name);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
    throw PictureError(name + ": cannot read the image (" + image.message + ")");
  // Each pixel takes two bits of the sprite buffer: a larger image cannot be a sprite, and its
  // size in memory could pass what an address holds.
  const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
  if (pixels > std::uint64_t{kSpriteBufferBytes} * 4) {
    // Once the header has been read, libpng holds memory for the image until the read is finished
    // or freed, so leaving early must free it.
    png_image_free(&image);
    throw PictureError(name + ": " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " pixels, more than a picture file holds (" +
                       std::to_string(kSpriteBufferBytes * 4) + " pixels)");
  }
  // Having libpng convert to RGBA lets palette, grey and colour images all go through the same
  // comparison below.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(4 * static_cast<std::size_t>(pixels));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    throw PictureError(name + ": cannot read the image (" + image.message + ")");
  }
  SpriteImage s{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  s.pixels.resize(static_cast<std::size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const std::uint8_t* p = &rgba[4 * (static_cast<std::size_t>(y) * s.width + x)];
      const Rgb c{p[0], p[1], p[2]};
      // The match is exact, with no nearest colour, and the position in the palette becomes the
      // pixel value.
      const auto it = std::find(kNormalPalette.begin(), kNormalPalette.end(), c);
      if (p[3] != 255 || it == kNormalPalette.end()) {
        std::string what = name + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") is " + hexColour(c);
        if (p[3] != 255) what += " with alpha " + std::to_string(p[3]);
        throw PictureError(what +
                           ", not one of the four colours #000000, #55FFFF, #FF5555, "
                           "#FFFFFF (opaque)");
      }
      s.pixels[static_cast<std::size_t>(y) * s.width + x] =
          static_cast<std::uint8_t>(it - kNormalPalette.begin());
    }
  // buildSpriteSet tests this too, but can name only the sprite's number; here the message names
  // the file. A width of 30 is reported as 2 over 28, or 2 short of 32.
  if (s.width % 4 != 0) {
    const int over = s.width % 4;
    throw PictureError(name + ": width " + std::to_string(s.width) +
                       " pixels is not a multiple of 4 (" + std::to_string(over) + " over " +
                       std::to_string(s.width - over) + ", or " + std::to_string(4 - over) +
                       " short of " + std::to_string(s.width - over + 4) + ")");
  }
  return s;
}

void writeSpritePng(const SpriteImage& sprite, const fs::path& file) {
  // Uses the palette that decodeSpritePng searches, so each value is written as the colour it is
  // read from.
  writeIndexedPng(IndexedImage{sprite.width, sprite.height, sprite.pixels}, kNormalPalette,
                  file.string());
}

std::vector<fs::path> spriteFiles(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw PictureError(dir.string() + ": not a folder");
  // Folder order is unspecified, so the map sorts by number. Names with the same number, such as
  // 01.png and 001.png, share one entry and the later one met is kept.
  std::map<int, fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // Six characters mean at least two digits, so 1.png is passed over.
    if (name.size() < 6 || name.substr(name.size() - 4) != ".png") continue;
    const std::string digits = name.substr(0, name.size() - 4);
    // Four digits at most also keeps stoi from overflowing.
    if (digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
    found[std::stoi(digits)] = e.path();
  }
  std::vector<fs::path> files;
  for (const auto& [n, path] : found) {
    // The next number must be one more than the files taken so far: 01, 02, 04 stops at 04 and
    // reports 03.png.
    if (n != static_cast<int>(files.size()) + 1) {
      char want[32];
      std::snprintf(want, sizeof want, "%02zu.png", files.size() + 1);
      throw PictureError(dir.string() + ": " + path.filename().string() + " follows a gap, " +
                         want + " is missing");
    }
    files.push_back(path);
  }
  if (files.empty()) throw PictureError(dir.string() + ": no sprite files 01.png, 02.png, ...");
  return files;
}

}  // namespace yulora

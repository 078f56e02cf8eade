/*
 * Brings a picture file into SpriteBuffer, either read straight in or read into PackedBuffer and
 * then expanded from there. PackedBytes ties the two steps together: LoadPicture sets it after a
 * read that succeeded, and expansion takes it as the count of real bytes.
 */
#include "graphics/picture_loader.h"

#include <algorithm>

namespace yulora {

int HSLOAD(const DosFiles& files, const std::string& name, int limit, std::span<std::uint8_t> dest,
           std::size_t* bytesRead) {
  if (bytesRead) *bytesRead = 0;
  std::size_t want = limit == 0 ? 65'520 : static_cast<std::size_t>(std::max(limit, 0));
  want = std::min(want, dest.size());
  const DosFiles::ReadResult r = files.readBytes(name, dest.first(want));
  if (r.error != 0) return r.error;
  if (bytesRead) *bytesRead = r.bytes;
  return r.bytes == want ? kLoadFull : kLoadShort;
}

// Bytes 0 5 2 10 11 131 7 name a 5-byte stream and expand to 10 11 7 7 7, so 5 is returned.
std::size_t expandRunLength(std::span<const std::uint8_t> packed, std::size_t have,
                            std::span<std::uint8_t> out) {
  have = std::min(have, packed.size());
  if (have < 2) return 0;
  const std::size_t n = 256u * packed[0] + packed[1];
  // The stream length leaves out its own two bytes, hence have - 2.
  const std::size_t end = std::min(n, have - 2);
  const std::uint8_t* stream = packed.data() + 2;
  std::size_t i = 0, j = 0;
  while (i < end && j < out.size()) {
    const unsigned c = stream[i++];
    if (c <= 127) {
      const std::size_t count = std::min({static_cast<std::size_t>(c), end - i, out.size() - j});
      std::copy_n(stream + i, count, out.data() + j);
      // Steps by the full c, not count: a run cut short by end puts i past it, which ends the
      // loop.
      i += c;
      j += count;
    } else {
      if (i >= end) break;
      const std::size_t count = std::min(static_cast<std::size_t>(c - 128), out.size() - j);
      // A control byte of 128 writes nothing but still uses up its value byte.
      std::fill_n(out.data() + j, count, stream[i]);
      j += count;
      ++i;
    }
  }
  return j;
}

void ExpandPicture(PictureState& p) {
  expandRunLength(p.PackedBuffer, p.PackedBytes, p.SpriteBuffer);
}

void LoadPicture(const DosFiles& files, PictureState& p, const std::string& name, bool compressed) {
  p.PictureName = name;
  if (compressed) {
    std::size_t got = 0;
    const int status = HSLOAD(files, name, kPackedBufferBytes, p.PackedBuffer, &got);
    // A failed open leaves the previous compressed file, which is expanded again.
    if (status == kLoadShort || status == kLoadFull) p.PackedBytes = got;
    ExpandPicture(p);
  } else {
    HSLOAD(files, name, kSpriteBufferBytes, p.SpriteBuffer);
  }
}

}  // namespace yulora

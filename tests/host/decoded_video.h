#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine/palette.h"

namespace yulora::testing {

// A video file read back with FFmpeg's own demuxer, decoders and colour conversion.
struct DecodedVideo {
  std::string videoCodec, audioCodec, pixelFormat;
  int width = 0, height = 0;
  double duration = 0;  // seconds, as the file states it
  long frames = 0;      // frame times covered: the last picture's time plus one
  // The screen shown at each wanted frame time: 320 x 200 colour indices, each 5 x 6 block of
  // the picture mapped to the nearest colour of the palette.
  std::map<long, std::vector<std::uint8_t>> screens;
  std::vector<float> sound;  // the first channel
  int soundRate = 0;
  std::vector<std::string> topBoxes;  // the MP4 boxes in file order
};

enum class Decode { Everything, HeadersOnly };

DecodedVideo decodeVideo(const std::filesystem::path& path, int fps, const std::set<long>& wanted,
                         const Palette& palette, Decode decode = Decode::Everything);

// What the file says of itself: its codecs, picture size and format, duration, sound rate and
// boxes; no picture or sound is decoded.
DecodedVideo videoHeaders(const std::filesystem::path& path);

}  // namespace yulora::testing

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/record/recording_sink.h"
#include "system/replaced_files.h"

namespace yulora {

// The recording as a video file that every player takes: H.264 in 4:2:0 and AAC sound in an
// MP4 whose index comes first, so that it plays while it downloads. Each pixel of the screen
// becomes a block 5 wide and 6 tall: 1600 x 1200, the 4:3 of the old monitor, square pixels.
class Mp4File : public RecordingSink {
 public:
  static constexpr int kPixelWidth = 5;
  static constexpr int kPixelHeight = 6;
  static constexpr int kWidth = 320 * kPixelWidth;
  static constexpr int kHeight = 200 * kPixelHeight;
  static constexpr int kSoundRate = 48'000;

  // Starts the file: it is written beside `path` (OutputFile) and takes that name only once
  // complete. `threads` encode each picture together; 0: one a core. Throws
  // std::runtime_error saying why when it cannot.
  Mp4File(const std::filesystem::path& path, int fps, int threads = 0);
  ~Mp4File() override;

  // The file's title, and the picture its first frame shows instead of the show's: what a
  // player, a chat or a mail shows of the video before it plays. Before the first frame.
  void describe(const std::string& title, const ScreenMemory& poster, const Palette& palette);

  void frame(const ScreenMemory& screen, const Palette& palette) override;
  void sound(std::span<const float> samples) override;
  int soundRate() const override { return kSoundRate; }

  // Encodes what is left and completes the file, its index moved to the front, under its name.
  // Throws std::runtime_error when the file cannot be completed; unless closed the file is
  // never there.
  void close();

 private:
  struct Codecs;
  void drawPicture(const ScreenMemory& screen, const Palette& palette);
  void encodePicture(long index);
  void encodeSoundFrame(int samples);

  std::filesystem::path path_;
  OutputFile out_;
  std::unique_ptr<Codecs> av_;
  long frames_ = 0;
  long lastEncoded_ = -1;
  std::int64_t soundSamples_ = 0;
  std::vector<float> soundWaiting_;
  std::array<std::uint8_t, 16'384> lastScreen_{};
  Palette lastPalette_{};
  bool drawn_ = false;
  // What the picture being encoded shows, a colour number a pixel, to draw only what changed.
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> drawnPixels_{};
  Palette drawnPalette_{};
  bool drawnOnce_ = false;
  std::unique_ptr<ScreenMemory> poster_;
  Palette posterPalette_{};
};

}  // namespace yulora

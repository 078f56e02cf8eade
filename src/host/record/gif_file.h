#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "host/record/recording_sink.h"
#include "image/monitor_image.h"
#include "system/replaced_files.h"

namespace yulora {

// The recording as an animated GIF that plays, and loops, where a mail shows pictures: the
// four colours of the moment exactly, each screen pixel two wide and two or three tall (640 x
// 480, the 4:3 of the old monitor, no pixel blended with its neighbours). Only the first
// `maxFrames` frames are kept; a frame like the one before is not stored, the one before
// lasting instead.
class GifFile : public RecordingSink {
 public:
  static constexpr int kWidth = kMonitorWidth;
  static constexpr int kHeight = kMonitorHeight;

  // Starts the file: it is written beside `path` (OutputFile) and takes that name only once
  // complete. Throws std::runtime_error saying why when it cannot.
  GifFile(const std::filesystem::path& path, int fps, long maxFrames);
  ~GifFile() override;

  // The picture the first frame shows instead of the show's: all a mail program that shows
  // only a GIF's first picture shows. Before the first frame.
  void describe(const ScreenMemory& poster, const Palette& palette);

  void frame(const ScreenMemory& screen, const Palette& palette) override;

  // Ends the last picture at its frame's end and completes the file under its name. Throws
  // std::runtime_error when the file cannot be completed; unless closed it is never there.
  void close();

  // The frames the picture lasts, and the pictures stored.
  long frames() const { return std::min(frames_, maxFrames_); }
  long pictures() const { return pictures_; }

 private:
  struct Codec;
  void encodePicture(long index);
  void draw(const ScreenMemory& screen, const Palette& palette);

  std::filesystem::path path_;
  int fps_;
  long maxFrames_;
  OutputFile out_;
  std::unique_ptr<Codec> av_;
  long frames_ = 0;
  long pictures_ = 0;
  long lastEncoded_ = -1;
  std::array<std::uint8_t, 16'384> lastScreen_{};
  Palette lastPalette_{};
  bool drawn_ = false;
  std::unique_ptr<ScreenMemory> poster_;
  Palette posterPalette_{};
};

}  // namespace yulora

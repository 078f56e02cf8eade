#pragma once

#include <filesystem>

#include "host/record/recording_sink.h"

namespace yulora {

// Each frame as a numbered picture, DIR/000000.png, 000001.png, ..., at the screen's own
// 320 x 200 pixels in the palette of the moment: for looking at motion frame by frame.
class PngFrames : public RecordingSink {
 public:
  explicit PngFrames(std::filesystem::path dir) : dir_(std::move(dir)) {}
  void frame(const ScreenMemory& screen, const Palette& palette) override;
  // Puts every frame on the disk at once (they are not synced one by one). Throws FileError.
  void finish() const;

 private:
  std::filesystem::path dir_;
  long next_ = 0;
};

}  // namespace yulora

#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace yulora {

// The samples waiting for a real-time sound device. The program pushes, the device pulls at
// its own pace. The queue never lets the device run into a hard edge: a pull that would leave
// less than a fade behind fades the sound out instead, over its first samples, and after
// running dry the sound comes back with a fade in, once enough is waiting again. Push some
// silence after the last sound, so that it plays whole.
class DeviceQueue {
 public:
  // `fade`: samples of a fade; `resume`: samples that must wait before sound starts again.
  DeviceQueue(int fade, int resume) : fade_(fade), resume_(resume) {}

  void push(std::span<const float> samples) {
    samples_.insert(samples_.end(), samples.begin(), samples.end());
  }
  // Fades out the last `count` samples waiting: the sound ends there.
  void fadeTail(int count);
  // Fills `out` entirely: what is waiting, then silence.
  void pull(std::span<float> out);
  // Samples pushed and not yet pulled.
  int size() const { return static_cast<int>(samples_.size()); }
  // Times the queue ran dry once sound had started.
  int dryRuns() const { return dryRuns_; }

 private:
  // Sample k of a fade in of `length` samples.
  static float fadeGain(int k, int length);

  std::deque<float> samples_;
  int fade_, resume_;
  bool dry_ = true;
  int fadeIn_ = 0;  // samples of a fade in still to come
  int dryRuns_ = 0;
};

}  // namespace yulora

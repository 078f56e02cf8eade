#include "host/real_time/device_queue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace yulora {

float DeviceQueue::fadeGain(int k, int length) {
  const double s = std::sin(0.5 * std::numbers::pi * (k + 1) / (length + 1));
  return static_cast<float>(s * s);
}

void DeviceQueue::fadeTail(int count) {
  const int n = std::min(count, size());
  for (int i = 0; i < n; ++i) samples_[samples_.size() - 1 - i] *= fadeGain(i, n);
}

void DeviceQueue::pull(std::span<float> out) {
  const int n = static_cast<int>(out.size());
  if (dry_ && size() >= resume_) {
    dry_ = false;
    fadeIn_ = fade_;
  }
  std::fill(out.begin(), out.end(), 0.0f);
  if (dry_) return;
  // Not enough for this pull and a fade after it: the program has fallen behind, so fade out
  // now, over the next samples, and wait for the queue to fill again.
  const bool runsDry = size() < n + fade_;
  const int take = runsDry ? std::min({size(), n, fade_}) : n;
  for (int i = 0; i < take; ++i) {
    float v = samples_.front();
    samples_.pop_front();
    if (fadeIn_ > 0) v *= fadeGain(fade_ - fadeIn_--, fade_);
    if (runsDry) v *= fadeGain(take - 1 - i, take);
    out[i] = v;
  }
  if (runsDry) {
    dry_ = true;
    ++dryRuns_;
  }
}

}  // namespace yulora

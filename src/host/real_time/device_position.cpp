/*
 * Estimates the sound still unplayed by running on from the last take.
 */
#include "host/real_time/device_position.h"

#include <algorithm>

namespace yulora {

double DevicePosition::playedAt(double seconds) const {
  if (!started_) return 0;
  return std::min(played_ + (seconds - at_) * rate_, static_cast<double>(taken_));
}

void DevicePosition::took(int samples, double seconds) {
  // Must come before taken_ grows, or a device run dry would seem to have played new samples.
  played_ = playedAt(seconds);
  taken_ += samples;
  const int slack = settled(seconds) ? slack_ : 0;
  // With 1000 taken, buffer 400, slack 0: at least 600 played.
  played_ = std::max(played_, static_cast<double>(taken_ - buffer_ - slack));
  at_ = seconds;
  if (!started_ && taken_ >= buffer_) {
    started_ = true;
    startedAt_ = seconds;
  }
}

double DevicePosition::buffered(double seconds) const {
  return static_cast<double>(taken_) - playedAt(seconds);
}

}  // namespace yulora

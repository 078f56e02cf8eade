#pragma once

#include <chrono>

namespace yulora {

// A moment on the system's monotonic clock, which every process shares, in seconds: what the
// sound card's feed and the audio log count in.
inline double secondsAt(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

inline double secondsNow() {
  return secondsAt(std::chrono::steady_clock::now());
}

}  // namespace yulora

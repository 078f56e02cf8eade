#pragma once

#include <cstdint>

namespace yulora {

// Machine time counts in ticks of 1 / 1,789,770,000 s: the least common multiple of the
// timer's 1,193,180 Hz and the 30,000 delay units of a second, so both are whole numbers.
using MachineTicks = std::int64_t;

inline constexpr MachineTicks kTicksPerSecond = 1'789'770'000;
// One pass of the paced-delay loop: a wait of 30000 units is one second.
inline constexpr MachineTicks kTicksPerDelayUnit = kTicksPerSecond / 30'000;
// One tick of the tone generator: 2048 / 1,193,180 s.
inline constexpr MachineTicks kTicksPerSoundTick = kTicksPerSecond / 1'193'180 * 2048;
inline constexpr MachineTicks kTicksPerHundredth = kTicksPerSecond / 100;

static_assert(kTicksPerDelayUnit * 30'000 == kTicksPerSecond);
static_assert(kTicksPerSecond % 1'193'180 == 0);

inline double toSeconds(MachineTicks t) {
  return static_cast<double>(t) / kTicksPerSecond;
}

// The one clock the whole show runs on. Only the program's own work moves it: paced delays,
// the cost of drawing, key polls and waits on the sound queue.
class MachineClock {
 public:
  MachineTicks now() const { return now_; }
  void advance(MachineTicks t) {
    if (t > 0) now_ += t;
  }
  void advanceTo(MachineTicks t) {
    if (t > now_) now_ = t;
  }

 private:
  MachineTicks now_ = 0;
};

}  // namespace yulora

#pragma once

#include <cstdint>

namespace yulora {

// One pass of the paced-delay loop: 1/34,000 s, the longest round unit with which every play
// comes at least 0.15 s before the notes queued earlier run out (the tightest, X08C's
// 6+7+8+9, allows up to 1/33,850 s). A wait of 34000 units is one second.
inline constexpr std::int64_t kDelayUnitsPerSecond = 34'000;

// Machine time counts in ticks of 1 / 2,028,406,000 s: the least common multiple of the
// timer's 1,193,180 Hz and the delay units of a second, so both are whole numbers.
using MachineTicks = std::int64_t;

inline constexpr MachineTicks kTicksPerSecond = 2'028'406'000;
inline constexpr MachineTicks kTicksPerDelayUnit = kTicksPerSecond / kDelayUnitsPerSecond;
// One tick of the tone generator: 2048 / 1,193,180 s.
inline constexpr MachineTicks kTicksPerSoundTick = kTicksPerSecond / 1'193'180 * 2048;
inline constexpr MachineTicks kTicksPerHundredth = kTicksPerSecond / 100;

static_assert(kTicksPerDelayUnit * kDelayUnitsPerSecond == kTicksPerSecond);
static_assert(kTicksPerSecond % 1'193'180 == 0);
static_assert(kTicksPerSecond % 100 == 0);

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

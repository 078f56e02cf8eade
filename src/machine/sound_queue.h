#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine_clock.h"

namespace yulora {

// One tone or pause of the tone generator; times are in sound ticks (2048 / 1,193,180 s).
struct SoundEntry {
  std::int64_t start = 0;
  int frequency = 0;  // Hz; 0 is silence
  int ticks = 0;
};

inline constexpr int kSoundQueueEntries = 256;

// The tone generator's queue. Every entry gets its start tick when it is queued: right after
// the entry before it, or at the next timer tick when the queue has run empty. The whole
// schedule is kept, for the voice that renders it and for the sound log.
class SoundQueue {
 public:
  // The earliest machine time at which an entry queued at `now` finds room: entries leave
  // the queue when they start to sound.
  MachineTicks roomAt(MachineTicks now) const;
  // Queues an entry; call only when roomAt(now) <= now.
  const SoundEntry& push(MachineTicks now, int frequency, int ticks);
  // The machine time at which everything queued so far has sounded.
  MachineTicks endTime() const;
  // Entries queued and not yet started at `now`.
  int pending(MachineTicks now) const;

  const std::vector<SoundEntry>& schedule() const { return schedule_; }

 private:
  std::vector<SoundEntry> schedule_;
  std::int64_t endTick_ = 0;
};

inline MachineTicks soundTicksToMachine(std::int64_t t) {
  return t * kTicksPerSoundTick;
}
inline std::int64_t machineToSoundTicksCeil(MachineTicks t) {
  return (t + kTicksPerSoundTick - 1) / kTicksPerSoundTick;
}

}  // namespace yulora

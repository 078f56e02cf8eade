/*
 * Fixes each entry's start tick as it is queued, then derives from those starts how full the queue
 * is. An entry never starts before the previous one ends, and pending and roomAt depend on that
 * order.
 */
#include "machine/sound_queue.h"

#include <algorithm>

namespace yulora {

int SoundQueue::pending(MachineTicks now) const {
  int n = 0;
  // Newest first: the first entry found started means all older ones have too.
  for (auto it = schedule_.rbegin(); it != schedule_.rend(); ++it) {
    if (soundTicksToMachine(it->start) <= now) break;
    ++n;
  }
  return n;
}

MachineTicks SoundQueue::roomAt(MachineTicks now) const {
  const int waiting = pending(now);
  if (waiting < kSoundQueueEntries) return now;
  // The queue is full: room appears when the oldest waiting entry starts to sound.
  const SoundEntry& oldest = schedule_[schedule_.size() - waiting];
  return soundTicksToMachine(oldest.start);
}

const SoundEntry& SoundQueue::push(MachineTicks now, int frequency, int ticks) {
  const std::int64_t start = std::max(endTick_, machineToSoundTicksCeil(now));
  schedule_.push_back(SoundEntry{start, frequency, ticks});
  // A negative length counts as 0, so the end never moves back.
  endTick_ = start + std::max(ticks, 0);
  return schedule_.back();
}

MachineTicks SoundQueue::endTime() const {
  return soundTicksToMachine(endTick_);
}

}  // namespace yulora

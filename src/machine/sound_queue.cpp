#include "machine/sound_queue.h"

#include <algorithm>

namespace yulora {

int SoundQueue::pending(MachineTicks now) const {
  int n = 0;
  for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) {
    if (soundTicksToMachine(it->start) <= now) break;
    ++n;
  }
  return n;
}

MachineTicks SoundQueue::roomAt(MachineTicks now) const {
  const int waiting = pending(now);
  if (waiting < kSoundQueueEntries) return now;
  // The queue is full: room appears when the oldest waiting entry starts to sound.
  const SoundEntry& oldest = waiting_[waiting_.size() - static_cast<std::size_t>(waiting)];
  return soundTicksToMachine(oldest.start);
}

SoundEntry SoundQueue::push(MachineTicks now, int frequency, int ticks) {
  // Entries leave the queue as they start to sound.
  while (!waiting_.empty() && soundTicksToMachine(waiting_.front().start) <= now)
    waiting_.pop_front();
  const std::int64_t start = std::max(endTick_, machineToSoundTicksCeil(now));
  waiting_.push_back(SoundEntry{start, frequency, ticks});
  endTick_ = start + std::max(ticks, 0);
  return waiting_.back();
}

MachineTicks SoundQueue::endTime() const {
  return soundTicksToMachine(endTick_);
}

}  // namespace yulora

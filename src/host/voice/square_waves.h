#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "machine/machine_clock.h"
#include "machine/sound_queue.h"

namespace yulora {

// Turns the tone generator's entries into bare samples: a square wave at each entry's frequency,
// as the speaker gives it, built from its odd harmonics below the top of hearing so that high
// notes do not alias. Each tone fades in and out over a couple of milliseconds inside its own
// samples, so it starts and stops without a click and keeps its exact length. Sample i sounds
// at machine time i / sampleRate * speed; every entry covers the samples from the first at or
// after its start to the first at or after its end, computed from the tick count alone, so
// nothing drifts however long the run. No sample exceeds `volume` (at most 1).
class SquareWaves {
 public:
  // No sample exceeds this share of the volume.
  static constexpr double kPeak = 0.955;

  SquareWaves(int sampleRate, double volume, double speed = 1.0);

  // Takes an entry as the tone queue gives it; entries come in the order they sound.
  void add(const SoundEntry& entry) { entries_.push_back(entry); }
  // Appends the samples up to machine time `until` (exclusive) to out; entries that start
  // before `until` must already be added. Entries that have sounded are let go.
  void renderUntil(MachineTicks until, std::vector<float>& out);
  // The same for a whole schedule that only grows: its entries not yet taken are added first.
  void renderUntil(const std::vector<SoundEntry>& schedule, MachineTicks until,
                   std::vector<float>& out) {
    addNew(schedule);
    renderUntil(until, out);
  }
  // Adds the entries of a schedule that only grows which are not added yet.
  void addNew(const std::vector<SoundEntry>& schedule) {
    for (; taken_ < schedule.size(); ++taken_) add(schedule[taken_]);
  }
  // Nothing is rendered before machine time t: what would have sounded earlier is skipped.
  void skipTo(MachineTicks t) { next_ = std::max(next_, sampleAt(t)); }
  std::int64_t samplesRendered() const { return next_; }
  int sampleRate() const { return rate_; }

  // The first sample at or after machine time t.
  std::int64_t sampleAt(MachineTicks t) const;

 private:
  struct Voice {
    int frequency = 0;
    std::int64_t first = 0, end = 0;  // samples [first, end)
    std::vector<double> weights;      // of the odd harmonics 1, 3, 5, ...
    double ramp = 1;                  // fade length in samples
  };
  void startVoice(const SoundEntry& e);
  float sample(std::int64_t i) const;

  int rate_;
  double volume_;
  double speed_;
  std::int64_t next_ = 0;           // next sample to render
  std::deque<SoundEntry> entries_;  // added and not yet sounded whole
  std::size_t taken_ = 0;           // entries taken from a growing schedule
  Voice voice_;                     // the first of entries_, once it has begun
  bool voiceReady_ = false;
};

}  // namespace yulora

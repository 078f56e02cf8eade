#include "host/record/recording_backend.h"

#include <algorithm>
#include <string>

#include "host/run_ends.h"
#include "machine/machine.h"

namespace yulora {

RecordingBackend::RecordingBackend(RecordingSink& sink, int fps, const VoiceSetup& voice,
                                   Progress progress)
    : sink_(sink), fps_(fps), progress_(std::move(progress)) {
  if (sink.soundRate() > 0) synth_ = std::make_unique<ToneSynth>(sink.soundRate(), voice);
}

MachineTicks RecordingBackend::frameTime(long k) const {
  // The first machine tick at or after k / fps seconds from the start.
  return start_ + (static_cast<MachineTicks>(k) * kTicksPerSecond + fps_ - 1) / fps_;
}

void RecordingBackend::startRealTime(Machine& machine) {
  start_ = machine.now();
  started_ = true;
  if (synth_) {
    // The sound before the show (there is none) is not recorded.
    synth_->skipTo(start_);
  }
}

void RecordingBackend::framesUntil(Machine& machine, MachineTicks until, bool inclusive) {
  while (inclusive ? frameTime(frames_) <= until : frameTime(frames_) < until) {
    try {
      sink_.frame(machine.screen(), machine.palette());
    } catch (...) {
      failed_ = true;
      throw;
    }
    ++frames_;
    if (progress_) progress_(frameTime(frames_) - start_, frames_);
  }
}

void RecordingBackend::soundUntil(MachineTicks until) {
  if (!synth_) return;
  samples_.clear();
  synth_->renderUntil(until, samples_);
  if (samples_.empty()) return;
  try {
    sink_.sound(samples_);
  } catch (...) {
    failed_ = true;
    throw;
  }
}

void RecordingBackend::soundQueued(const SoundEntry& entry) {
  if (synth_) synth_->add(entry);
}

void RecordingBackend::sync(Machine& machine) {
  if (!started_ || failed_) return;
  const long before = frames_;
  // The screen drawn since the last look stands from then until now.
  framesUntil(machine, machine.now(), true);
  // Sound only at frame times: cheaper, and every note that starts before now is queued.
  if (frames_ != before) soundUntil(machine.now());
}

void RecordingBackend::noKey(Machine&, std::string_view where) {
  throw KeysRanOut("recording: the key script ran out while waiting for a key at " +
                   std::string(where));
}

void RecordingBackend::finish(Machine& machine) {
  if (!started_ || failed_) return;
  const MachineTicks end = std::max(machine.now(), machine.sound().endTime());
  framesUntil(machine, end, false);
  soundUntil(end);
}

}  // namespace yulora

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/backend.h"
#include "host/record/recording_sink.h"
#include "host/voice/tone_synth.h"
#include "machine/machine_clock.h"

namespace yulora {

// Records the show instead of showing it: no window, no waiting, keys only from the script, as
// headless. From the start of the show, frame k is the screen as the machine clock reaches
// k / fps seconds, and the sound is the tone voice's samples from the same moment, so picture
// and sound stay together however long the run. At the end the recording runs on until the last
// queued sound has played.
class RecordingBackend : public Backend {
 public:
  // Called after each frame with the machine time recorded and the frames written.
  using Progress = std::function<void(MachineTicks recorded, long frames)>;

  RecordingBackend(RecordingSink& sink, int fps, const VoiceSetup& voice, Progress progress = {});

  void startRealTime(Machine& machine) override;
  void sync(Machine& machine) override;
  void soundQueued(const SoundEntry& entry) override;
  void noKey(Machine& machine, std::string_view where) override;
  void finish(Machine& machine) override;

  long frames() const { return frames_; }

 private:
  MachineTicks frameTime(long k) const;
  void framesUntil(Machine& machine, MachineTicks until, bool inclusive);
  void soundUntil(MachineTicks until);

  RecordingSink& sink_;
  int fps_;
  Progress progress_;
  std::unique_ptr<ToneSynth> synth_;
  std::vector<float> samples_;
  bool started_ = false;
  bool failed_ = false;  // the sink refused: the run is stopping, write nothing more
  MachineTicks start_ = 0;
  long frames_ = 0;
};

}  // namespace yulora

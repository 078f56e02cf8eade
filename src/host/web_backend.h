#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/tone_synth.h"
#include "machine/machine_clock.h"

namespace yulora {

struct WebSetup {
  // On the machine clock without waiting, as headless: every marked screen and queued sound
  // is reported to the page, and the run ends when the key script does.
  bool test = false;
  double volume = kDefaultVolume;
  SpeakerKind speaker = SpeakerKind::Pc;
};

// The show in a browser page: the page's canvas paints the screen memory on its own frames,
// the tone queue plays through Web Audio, keys come from the page. The machine clock runs a
// little ahead of the page's clock, then this backend yields to the browser until the page's
// clock catches up.
class WebBackend : public Backend {
 public:
  explicit WebBackend(const WebSetup& setup);

  void sync(Machine& machine) override;
  void noKey(Machine& machine, std::string_view where) override;
  void soundQueued(const SoundEntry& entry) override;
  void screenMarked(const Machine& machine, std::string_view label) override;
  void startRealTime(Machine& machine) override;
  void finish(Machine& machine) override;
  // Tells the page how the program ended: its exit code and message.
  void ended(int code, const std::string& message);

 private:
  double wallFor(MachineTicks t) const;
  void feedAudio(MachineTicks until);
  void takeKeys(Machine& machine);
  void yieldUntil(Machine& machine, double wall);

  WebSetup setup_;
  std::unique_ptr<ToneSynth> synth_;
  std::vector<float> samples_;
  double anchorWall_ = 0;
  MachineTicks anchorMachine_ = 0;
  bool anchored_ = false;
  bool shown_ = false;
};

}  // namespace yulora

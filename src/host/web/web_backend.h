#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/voice/tone_synth.h"
#include "machine/machine_clock.h"
#include "machine/palette.h"
#include "machine/screen_memory.h"

namespace yulora {

struct WebSetup {
  // On the machine clock without waiting, as headless: every marked screen and queued sound
  // is reported to the page, and the run ends when the key script does.
  bool test = false;
  double volume = kDefaultVolume;
  SpeakerKind speaker = SpeakerKind::Pc;
};

// The show in a browser page: the page's canvas paints the pictures it is handed when their
// time comes, the tone queue plays through Web Audio, keys come from the page. The machine
// clock runs a little ahead of the page's clock, then this backend yields to the browser until
// the page's clock catches up. The sound is scheduled well ahead on the sound card's clock,
// so that a page kept busy for a moment does not leave it without sound; while music sounds
// the pictures are shown as late, so that picture and sound meet.
class WebBackend : public Backend {
 public:
  explicit WebBackend(const WebSetup& setup);

  void sync(Machine& machine) override;
  void noKey(Machine& machine, std::string_view where) override;
  void soundQueued(const SoundEntry& entry) override;
  void screenMarked(const Machine& machine, std::string_view label) override;
  void startRealTime(Machine& machine) override;
  void finish(Machine& machine) override;
  // Tells the page how the program ended: its exit code and message, and the last picture.
  void ended(const Machine* machine, int code, const std::string& message);

 private:
  double wallFor(MachineTicks t) const;
  double pictureLag(Machine& machine) const;
  // How long after the page's clock reaches a machine time its sound is heard.
  double soundLag() const;
  // Hands the screen to the page, to paint `lag` seconds after its machine time.
  void offerPicture(Machine& machine, bool always, double lag);
  void feedAudio(Machine& machine, MachineTicks until);
  void takeKeys(Machine& machine);
  void yieldUntil(Machine& machine, double wall);

  WebSetup setup_;
  std::unique_ptr<ToneSynth> synth_;
  std::vector<float> samples_;
  double anchorWall_ = 0;
  MachineTicks anchorMachine_ = 0;
  bool anchored_ = false;
  // The picture last handed to the page, and when.
  std::array<std::uint8_t, kScreenBytes> offered_{};
  Palette offeredPalette_{};
  MachineTicks offeredAt_ = 0;
  bool offeredAny_ = false;
};

}  // namespace yulora

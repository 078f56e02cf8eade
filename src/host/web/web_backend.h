#pragma once

#include <memory>
#include <string>

#include "host/backend.h"
#include "host/voice/tone_synth.h"

namespace yulora {

struct WebSetup {
  // On the machine clock without waiting, as headless: every marked screen and queued sound
  // is reported to the page, and the run ends when the key script does.
  bool test = false;
  double volume = kDefaultVolume;
  SpeakerKind speaker = SpeakerKind::Pc;
};

// The show in a browser page. For a viewer the page's canvas paints the pictures it is handed
// when their time comes, the tone queue plays through Web Audio, keys come from the page. The
// machine clock runs a little ahead of the page's clock, then this backend yields to the
// browser until the page's clock catches up. The sound is scheduled well ahead on the sound
// card's clock, so that a page kept busy for a moment does not leave it without sound; while
// music sounds the pictures are shown as late, so that picture and sound meet. For a test the
// show runs as headless and reports to the page instead (`WebTestRun`). Either way the page
// hears when the program waits for keys, and how it ended.
class WebBackend : public Backend {
 public:
  explicit WebBackend(const WebSetup& setup);

  void sync(Machine& machine) override;
  void noKey(Machine& machine, std::string_view where) override;
  void soundQueued(const SoundEntry& entry) override;
  void screenMarked(const Machine& machine, std::string_view label) override;
  // The page keeps a saved message and offers the greeting it makes.
  void fileSaved(const Machine& machine, const std::filesystem::path& file) override;
  void startRealTime(Machine& machine) override;
  void finish(Machine& machine) override;
  // Tells the page how the program ended: its exit code and message, and the last picture.
  void ended(const Machine* machine, int code, const std::string& message);

 private:
  // The show played to a viewer, or a test run: chosen once, as the page asked.
  std::unique_ptr<Backend> run_;
};

}  // namespace yulora

#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "host/backend.h"
#include "host/voice/tone_synth.h"
#include "host/real_time/wall_clock_pacing.h"
#include "host/window/window_events.h"

namespace yulora {

class AudioLog;
class SdlAudio;
class SdlWindow;
class SoundCardFeed;

struct WindowSetup {
  int scale = 3;
  bool fullscreen = false;
  bool mute = false;
  double volume = kDefaultVolume;
  double speed = 1.0;
  SpeakerKind speaker = SpeakerKind::Pc;
  bool window = true;  // false: the sound card only, and no sound card is an error
  // Where the window writes when its first picture went up and each correction of its
  // sound's timing; empty: nowhere; "-": standard error, as it happens.
  std::filesystem::path audioLog;
  // How the user types this program, for the hints given when there is no display.
  std::string command = "yulora";
};

// The show in a window: the window's picture, the tone queue on the sound card, the keyboard,
// all held to the wall clock. The machine clock runs ahead while the program works, then this
// backend sleeps until the wall clock catches up, presenting frames meanwhile.
class SdlBackend : public Backend {
 public:
  // Throws NoDisplay when there is no display for the window, NoSoundDevice when there is no
  // sound card for a run without a window.
  explicit SdlBackend(const WindowSetup& setup);
  ~SdlBackend() override;

  void sync(Machine& machine) override;
  void noKey(Machine& machine, std::string_view where) override;
  void soundQueued(const SoundEntry& entry) override;
  // Starts real time afresh from the machine's present moment; until then the machine runs
  // at its own speed.
  void startRealTime(Machine& machine) override;
  void finish(Machine& machine) override;

  using Clock = std::chrono::steady_clock;
  // When the first picture of real time went up; the epoch while none has.
  Clock::time_point firstPicture() const;

 private:
  void present(Machine& machine);
  // Sleeps until `until`, or until the user does something.
  void waitUntil(Clock::time_point until, Machine& machine);

  WindowSetup setup_;
  std::unique_ptr<AudioLog> log_;      // null: no log; the last to go, after the sound card
  std::unique_ptr<SdlWindow> window_;  // null: the sound card only
  std::unique_ptr<SdlAudio> audio_;    // null: muted
  SoundCardFeed* feed_;                // the sound card's; null without one
  WindowEvents events_;
  WallClockPacing pacing_;
  MachineTicks loggedPicture_ = -1;  // the machine time of the picture the log told last
};

}  // namespace yulora

#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "host/real_time/sound_card_feed.h"
#include "host/voice/tone_synth.h"
#include "machine/machine_clock.h"

namespace yulora {

// The sound card through SDL: the device opened and started, its thread raised, and the
// feed that makes the voice on it as it asks.
class SdlAudio {
 public:
  using Clock = std::chrono::steady_clock;

  // Opens the default device. Without one the show runs silent: `sayWhenMissing` tells the
  // user so, and feed() is null.
  SdlAudio(const VoiceSetup& voice, bool sayWhenMissing, std::FILE* log);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  SoundCardFeed* feed() { return feed_.get(); }
  // Waits, a little while at most, until the card plays what it is fed.
  void waitUntilSettled();
  // Lets the sound up to machine time `end`, due on the wall clock at `endWall`, play out
  // through the device's buffers, with a note still sounding faded out.
  void playOut(MachineTicks end, Clock::time_point endWall, double speed);
  void pause();

 private:
  static void pull(void* self, unsigned char* stream, int bytes);
  // Waits, at most until `deadline`, for `done` to hold.
  static void waitFor(Clock::time_point deadline, const std::function<bool()>& done);

  unsigned device_ = 0;
  bool threadRaised_ = false;  // on the device's thread only
  std::unique_ptr<SoundCardFeed> feed_;
  Clock::time_point opened_;
};

}  // namespace yulora

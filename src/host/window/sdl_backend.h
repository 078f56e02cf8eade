#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/window/delayed_picture.h"
#include "host/voice/sound_card_feed.h"
#include "host/voice/tone_synth.h"
#include "machine/machine_clock.h"
#include "machine/palette.h"
#include "machine/screen_memory.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace yulora {

struct WindowSetup {
  int scale = 3;
  bool fullscreen = false;
  bool mute = false;
  double volume = kDefaultVolume;
  double speed = 1.0;
  SpeakerKind speaker = SpeakerKind::Pc;
  bool window = true;  // false: the sound card only, and no sound card is an error
  // Where the window writes when its first picture went up and each correction of its
  // sound's timing; empty: nowhere.
  std::filesystem::path audioLog;
  // How the user types this program, for the hints given when there is no display.
  std::string command = "yulora";
};

// The show in a window: the screen scaled up with crisp pixels at the monitor's 4:3, the tone
// queue on the sound card, the keyboard. The machine clock runs ahead while the program works,
// then this backend sleeps until the wall clock catches up, presenting frames meanwhile.
class SdlBackend : public Backend {
 public:
  // Throws ProgramExit: kExitCommandLine when there is no display for the window, kExitError
  // when there is no sound card for a run without a window.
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
  Clock::time_point firstPicture() const { return firstPicture_; }

 private:

  void openWindow();
  void openSound();
  void present(Machine& machine);
  void pumpEvents(Machine& machine);
  void handleEvent(Machine& machine, const SDL_Event& e);
  // When the window next has a new picture to show.
  Clock::time_point nextPictureDue(Machine& machine);
  // Sleeps until `until`, or until the user does something.
  void waitUntil(Clock::time_point until, Machine& machine);
  VoiceSetup voiceSetup() const;
  void playOut(Machine& machine);
  // Waits, at most until `deadline`, for `done` to hold.
  void waitForDevice(Clock::time_point deadline, const std::function<bool()>& done);
  static void pullAudio(void* self, unsigned char* stream, int bytes);
  void toggleFullscreen();
  MachineTicks pictureLag(Machine& machine) const;
  Clock::time_point wallFor(MachineTicks t) const;
  MachineTicks machineAt(Clock::time_point wall) const;

  WindowSetup setup_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screenTexture_ = nullptr;
  SDL_Texture* scaledTexture_ = nullptr;
  unsigned audio_ = 0;
  bool deviceThreadRaised_ = false;  // on the device's thread only
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> log_{nullptr, &std::fclose};
  std::unique_ptr<SoundCardFeed> feed_;
  Clock::time_point soundOpened_;
  Clock::time_point anchorWall_;
  MachineTicks anchorMachine_ = 0;
  bool anchored_ = false;
  Clock::time_point lastPresent_;
  Clock::time_point firstPicture_{};
  int prescaleAcross_ = 0, prescaleDown_ = 0;  // the blocky upscale's whole multiples
  bool mustRedraw_ = true;
  DelayedPicture pictures_;
  MachineTicks lastSyncAt_ = 0;
  std::array<std::uint8_t, kScreenBytes> shown_{};
  Palette shownPalette_{};
};

}  // namespace yulora

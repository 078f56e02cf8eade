#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_clock.h"
#include "host/backend.h"
#include "host/delayed_picture.h"
#include "host/device_position.h"
#include "host/device_queue.h"
#include "host/tone_synth.h"
#include "machine/machine_clock.h"
#include "machine/palette.h"
#include "machine/screen_memory.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace yulora {

struct WindowSetup {
  int scale = 3;
  bool fullscreen = false;
  bool mute = false;
  double volume = kDefaultVolume;
  double speed = 1.0;
  SpeakerKind speaker = SpeakerKind::Pc;
  bool window = true;  // false: the sound card only, and no sound card is an error
};

// The show in a window: the screen scaled up with crisp pixels at the monitor's 4:3, the tone
// queue on the sound card, the keyboard. The machine clock runs ahead while the program works,
// then this backend sleeps until the wall clock catches up, presenting frames meanwhile.
class SdlBackend : public Backend {
 public:
  // Throws ProgramExit: code 2 when there is no display for the window, code 1 when there is
  // no sound card for a run without a window.
  explicit SdlBackend(const WindowSetup& setup);
  ~SdlBackend() override;

  void sync(Machine& machine) override;
  void noKey(Machine&, std::string_view) override {}
  void soundQueued(const SoundEntry& entry) override;
  // Starts real time afresh from the machine's present moment.
  void startRealTime(Machine& machine) override;
  void finish(Machine& machine) override;

 private:
  using Clock = std::chrono::steady_clock;

  void openWindow();
  void openSound();
  void present(Machine& machine);
  void pumpEvents(Machine& machine);
  VoiceSetup voiceSetup() const;
  void feedAudio(Machine& machine);
  void playOut(Machine& machine);
  // Waits, at most until `deadline`, for `done` to hold; it is asked under the device's lock.
  void waitForDevice(Clock::time_point deadline, const std::function<bool()>& done);
  static void pullAudio(void* self, unsigned char* stream, int bytes);
  int soundWaiting();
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
  int deviceBlock_ = 0;
  std::unique_ptr<DevicePosition> devicePosition_;  // under the device's lock
  bool deviceThreadRaised_ = false;                 // on the device's thread only
  Clock::time_point lastFed_;
  std::unique_ptr<ToneSynth> voice_;
  std::unique_ptr<AudioClock> audioClock_;
  std::unique_ptr<DeviceQueue> deviceQueue_;  // shared with the device's thread, under its lock
  std::vector<float> samples_;
  Clock::time_point anchorWall_;
  MachineTicks anchorMachine_ = 0;
  bool anchored_ = false;
  Clock::time_point lastPresent_;
  int prescale_ = 0;
  bool mustRedraw_ = true;
  DelayedPicture pictures_;
  MachineTicks lastSyncAt_ = 0;
  MachineTicks soundLag_ = 0;  // how far the sound card plays behind the machine
  std::array<std::uint8_t, kScreenBytes> shown_{};
  Palette shownPalette_{};
};

}  // namespace yulora

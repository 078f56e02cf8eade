#include "host/window/sdl_audio.h"

#include <SDL.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>

#include "host/real_time/wall_seconds.h"
#include "host/window/quiet_stderr.h"

namespace yulora {

namespace {

constexpr int kAudioRate = 48'000;
// A busy computer can keep the sound server's client from running for 200 ms and more.
constexpr int kPulseLatencyMs = 300;
// What a PulseAudio server asks of a program at a time, unless told otherwise.
constexpr int kPulseRequestMs = 20;
// The most the program waits for the sound card to start playing.
constexpr auto kDeviceStartLimit = std::chrono::seconds(2);
// The most the program waits for its last sound to play out, beyond the time it takes.
constexpr auto kPlayOutLimit = std::chrono::seconds(1);

// The device's thread only copies samples, but behind busy programs it waits its turn and
// the sound server runs out: it goes first where the system allows, else as far up as it may.
void raiseDeviceThread() {
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_RR);
  if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) return;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20);
}

// While it lives, threads this one starts go first like the device's own: the sound library's
// connection to its server, which carries every block to it, is one of them.
class SoundThreadsFirst {
 public:
  SoundThreadsFirst() {
    pthread_getschedparam(pthread_self(), &policy_, &param_);
    nice_ = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    raiseDeviceThread();
  }
  ~SoundThreadsFirst() {
    pthread_setschedparam(pthread_self(), policy_, &param_);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice_);
  }
  SoundThreadsFirst(const SoundThreadsFirst&) = delete;
  SoundThreadsFirst& operator=(const SoundThreadsFirst&) = delete;

 private:
  int policy_ = SCHED_OTHER;
  sched_param param_{};
  int nice_ = 0;
};

}  // namespace

SdlAudio::SdlAudio(const VoiceSetup& voice, bool sayWhenMissing, std::FILE* log) {
  // The sound library asks a PulseAudio server for a buffer of one block; with a busy
  // computer beside it that runs dry and the server cuts notes with silence. A longer buffer
  // on the server's side keeps the notes whole (the audio clock still keeps them in step); a
  // latency the user set stays.
  setenv("PULSE_LATENCY_MSEC", std::to_string(kPulseLatencyMs).c_str(), 0);
  int deviceBlock = 0;
  {
    // Without a sound card the sound library lists what it tried on standard error.
    QuietStderr quiet;
    SoundThreadsFirst first;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{}, have{};
      want.freq = kAudioRate;
      want.format = AUDIO_F32SYS;
      want.channels = 1;
      want.samples = 1024;
      want.callback = &SdlAudio::pull;
      want.userdata = this;
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      deviceBlock = have.samples;
    }
  }
  if (device_ == 0) {
    if (sayWhenMissing)
      std::fprintf(stderr, "yulora: no sound device (%s); the show runs silent\n", SDL_GetError());
    return;
  }
  // The device's own buffer: PulseAudio's is the latency asked of it, others hold a block.
  int deviceBuffer = deviceBlock, heardAfter = 0;
  if (std::string(SDL_GetCurrentAudioDriver()) == "pulseaudio") {
    const int ms = std::atoi(std::getenv("PULSE_LATENCY_MSEC"));
    deviceBuffer = std::max(deviceBlock, ms * (kAudioRate / 1000));
    // The server keeps part of that latency, less two of its 20 ms requests, in its sink,
    // which it refills as it runs low. Measured against what a null sink played (pictures to
    // their sound, tools/audio/measure_sync.sh, with a desktop's server and a real-time one),
    // about three eighths of it has already played when a sample is heard.
    heardAfter = deviceBuffer - std::max(0, ms - kPulseRequestMs * 2) * 3 / 8 * (kAudioRate / 1000);
  }
  feed_ = std::make_unique<SoundCardFeed>(
      SoundCardFeed::Setup{kAudioRate, deviceBlock, deviceBuffer, voice, heardAfter}, log);
  SDL_PauseAudioDevice(device_, 0);
  opened_ = Clock::now();
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::pull(void* self, unsigned char* stream, int bytes) {
  // On the device's thread.
  auto* audio = static_cast<SdlAudio*>(self);
  if (!audio->threadRaised_) {
    raiseDeviceThread();
    audio->threadRaised_ = true;
  }
  audio->feed_->fill(std::span<float>(reinterpret_cast<float*>(stream), bytes / sizeof(float)),
                     secondsNow());
}

void SdlAudio::waitFor(Clock::time_point deadline, const std::function<bool()>& done) {
  for (;;) {
    if (done() || Clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void SdlAudio::waitUntilSettled() {
  if (!feed_) return;
  waitFor(opened_ + kDeviceStartLimit, [this] { return feed_->settled(); });
}

void SdlAudio::playOut(MachineTicks end, Clock::time_point endWall, double speed) {
  if (!feed_) return;
  feed_->finishAt(end);
  const auto deadline = std::max(Clock::now(), endWall) + kPlayOutLimit +
                        std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(toSeconds(feed_->lag()) / speed));
  waitFor(deadline, [this] { return feed_->playedOut(); });
}

void SdlAudio::pause() {
  if (device_) SDL_PauseAudioDevice(device_, 1);
}

}  // namespace yulora

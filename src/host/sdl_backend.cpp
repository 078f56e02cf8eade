#include "host/sdl_backend.h"

#include <SDL.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>

#include "host/interrupt.h"
#include "host/quiet_stderr.h"
#include "machine/machine.h"
#include "machine/program_exit.h"

namespace yulora {

namespace {

constexpr auto kFrame = std::chrono::microseconds(16'667);
constexpr int kAudioRate = 48'000;
constexpr int kFadeSamples = kAudioRate / 500;  // 2 ms
// A busy computer can keep the sound server's client from running for 200 ms and more.
constexpr int kPulseLatencyMs = 300;
// Sound the tone queue holds is certain to play: it is rendered this far ahead of the present,
// so that a stall of the program does not leave the device without sound.
constexpr double kRenderAheadSeconds = 0.2;
// The pictures follow the sound's lag while the music plays and this long after.
constexpr std::chrono::seconds kPictureFollowsSound(2);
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

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Key keyFor(const SDL_Keysym& sym) {
  switch (sym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key(1, kEnter);
    case SDLK_BACKSPACE:
      return Key(1, kBackspace);
    case SDLK_ESCAPE:
      return Key(1, kEscape);
    case SDLK_UP:
      return extendedKey(72);
    case SDLK_DOWN:
      return extendedKey(80);
    case SDLK_LEFT:
      return extendedKey(75);
    case SDLK_RIGHT:
      return extendedKey(77);
    case SDLK_HOME:
      return extendedKey(71);
    case SDLK_END:
      return extendedKey(79);
    case SDLK_PAGEUP:
      return extendedKey(73);
    case SDLK_PAGEDOWN:
      return extendedKey(81);
    case SDLK_INSERT:
      return extendedKey(82);
    case SDLK_DELETE:
      return extendedKey(83);
    default:
      break;
  }
  if (sym.sym >= SDLK_F1 && sym.sym <= SDLK_F10) return functionKey(sym.sym - SDLK_F1 + 1);
  return {};
}

}  // namespace

SdlBackend::SdlBackend(const WindowSetup& setup) : setup_(setup) {
  if (setup.window) {
    openWindow();
  } else {
    QuietStderr quiet;
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
      throw ProgramExit{1, std::string("cannot start SDL (") + SDL_GetError() + ")"};
  }
  if (!setup.mute) openSound();
  if (!setup.window && !setup.mute && !audio_) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    throw ProgramExit{1, "no sound device (" + why +
                             "); to hear it elsewhere, write it to a file: --headless --wav FILE"};
  }
  lastPresent_ = Clock::now();
}

void SdlBackend::openWindow() {
  const std::string advice =
      "; without a window, play a scripted pass headless and keep its sound, such as: yulora "
      "--headless --keys '1MERRY\\rCHRISTMAS\\rTO ALL\\rE' --wav show.wav; or make the "
      "greeting a video (yulora record greeting.mp4 --message 'MERRY/CHRISTMAS/TO ALL') or a "
      "web page that plays in any browser (yulora create-disk --web greeting.html)";
  int started = 0;
  {
    // The display libraries complain on standard error before SDL gives up; our line says it.
    QuietStderr quiet;
    started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (started != 0)
    throw ProgramExit{2, std::string("no display (") + SDL_GetError() + ")" + advice};
  // SDL falls back to drivers that show nothing; unless asked for by name they mean no display.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    throw ProgramExit{2, "no display" + advice};
  }
  const int w = 320 * setup_.scale, h = 240 * setup_.scale;
  window_ = SDL_CreateWindow(
      "Yulora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
      SDL_WINDOW_RESIZABLE | (setup_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!window_ || !renderer_) {
    std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw ProgramExit{2, "no display (" + why + ")" + advice};
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  screenTexture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  SDL_StartTextInput();
}

void SdlBackend::openSound() {
  // The sound library asks a PulseAudio server for a buffer of one block; with a busy
  // computer beside it that runs dry and the server cuts notes with silence. A longer buffer
  // on the server's side keeps the notes whole (the audio clock still keeps them in step); a
  // latency the user set stays.
  setenv("PULSE_LATENCY_MSEC", std::to_string(kPulseLatencyMs).c_str(), 0);
  {
    // Without a sound card the sound library lists what it tried on standard error.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{}, have{};
      want.freq = kAudioRate;
      want.format = AUDIO_F32SYS;
      want.channels = 1;
      want.samples = 1024;
      want.callback = &SdlBackend::pullAudio;
      want.userdata = this;
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      deviceBlock_ = have.samples;
    }
  }
  if (audio_ == 0) {
    if (setup_.window)
      std::fprintf(stderr, "yulora: no sound device (%s); the show runs silent\n", SDL_GetError());
    return;
  }
  // The device's own buffer: PulseAudio's is the latency asked of it, others hold a block.
  int deviceBuffer = deviceBlock_;
  if (std::string(SDL_GetCurrentAudioDriver()) == "pulseaudio") {
    const int ms = std::atoi(std::getenv("PULSE_LATENCY_MSEC"));
    deviceBuffer = std::max(deviceBlock_, ms * (kAudioRate / 1000));
  }
  devicePosition_ = std::make_unique<DevicePosition>(kAudioRate, deviceBuffer);
  const AudioClock::Marks marks = AudioClock::marksFor(kAudioRate, deviceBlock_);
  audioClock_ = std::make_unique<AudioClock>(kAudioRate, marks);
  // The sound plays this far behind the machine: the card's buffer and the clock's target.
  const double lagSeconds = static_cast<double>(deviceBuffer + marks.target) / kAudioRate;
  soundLag_ = static_cast<MachineTicks>(lagSeconds * setup_.speed * kTicksPerSecond);
  deviceQueue_ = std::make_unique<DeviceQueue>(kFadeSamples, marks.low);
  voice_ = std::make_unique<ToneSynth>(kAudioRate, voiceSetup());
  SDL_PauseAudioDevice(audio_, 0);
  // A sound server can take a second to connect and fill its buffer; the machine's clock
  // starts once it plays, so the first notes are not late.
  waitForDevice(Clock::now() + kDeviceStartLimit, [this] { return devicePosition_->started(); });
}

void SdlBackend::waitForDevice(Clock::time_point deadline, const std::function<bool()>& done) {
  for (;;) {
    SDL_LockAudioDevice(audio_);
    const bool ready = done();
    SDL_UnlockAudioDevice(audio_);
    if (ready || Clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SdlBackend::~SdlBackend() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
  if (screenTexture_) SDL_DestroyTexture(screenTexture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

SdlBackend::Clock::time_point SdlBackend::wallFor(MachineTicks t) const {
  const double seconds = toSeconds(t - anchorMachine_) / setup_.speed;
  return anchorWall_ +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

MachineTicks SdlBackend::machineAt(Clock::time_point wall) const {
  const double seconds = std::chrono::duration<double>(wall - anchorWall_).count() * setup_.speed;
  return anchorMachine_ + static_cast<MachineTicks>(seconds * kTicksPerSecond);
}

void SdlBackend::startRealTime(Machine& machine) {
  anchorWall_ = Clock::now();
  anchorMachine_ = machine.now();
  anchored_ = true;
  lastSyncAt_ = machine.now();
  if (voice_) {
    // Everything before now is past; the sound starts here.
    voice_->skipTo(machine.now());
  }
}

void SdlBackend::sync(Machine& machine) {
  if (!anchored_) startRealTime(machine);
  // What the machine drew since the last sync stands from then on.
  pictures_.keep(lastSyncAt_, machine.screen().bytes(), machine.palette());
  lastSyncAt_ = machine.now();
  const auto behind = Clock::now() - wallFor(machine.now());
  if (behind > std::chrono::milliseconds(250)) {
    // The host fell behind (a stall, a suspended process): pick up from here.
    anchorWall_ += behind;
  }
  const auto target = wallFor(machine.now());
  auto wall = Clock::now();
  for (;;) {
    // A long wait is the machine's own, and the sound goes on: it is fed as it plays.
    feedAudio(machine);
    if (wall >= target) break;
    if (wall - lastPresent_ >= kFrame) present(machine);
    pumpEvents(machine);
    throwIfInterrupted();
    const auto untilFrame = lastPresent_ + kFrame - wall;
    const auto nap = std::min<Clock::duration>(target - wall, untilFrame);
    if (nap > Clock::duration::zero()) std::this_thread::sleep_for(nap);
    wall = Clock::now();
  }
  if (wall - lastPresent_ >= kFrame) {
    present(machine);
    pumpEvents(machine);
  }
}

void SdlBackend::soundQueued(const SoundEntry& entry) {
  if (voice_) voice_->add(entry);
}

VoiceSetup SdlBackend::voiceSetup() const {
  return {setup_.volume, setup_.speed, setup_.speaker};
}

void SdlBackend::pullAudio(void* self, unsigned char* stream, int bytes) {
  // On the device's thread, with the device locked.
  auto* backend = static_cast<SdlBackend*>(self);
  if (!backend->deviceThreadRaised_) {
    raiseDeviceThread();
    backend->deviceThreadRaised_ = true;
  }
  backend->deviceQueue_->pull(
      std::span<float>(reinterpret_cast<float*>(stream), bytes / sizeof(float)));
  backend->devicePosition_->took(bytes / static_cast<int>(sizeof(float)), secondsNow());
}

int SdlBackend::soundWaiting() {
  // The sound still to play beyond the device's fixed latency: what waits in the queue, less
  // what the device's own buffer is short of full. It neither jumps with the device's bursts
  // nor grows while the device's thread is kept waiting.
  SDL_LockAudioDevice(audio_);
  const int queued = deviceQueue_->size();
  const double buffered = devicePosition_->buffered(secondsNow());
  SDL_UnlockAudioDevice(audio_);
  return queued - static_cast<int>(std::lround(devicePosition_->buffer() - buffered));
}

void SdlBackend::feedAudio(Machine& machine) {
  if (!voice_) return;
  const int queued = soundWaiting();
  // What the machine has run on to and what the tone queue holds will sound whatever the
  // program does next. It is made a little ahead of the wall clock's present, so that a stall
  // of the program does not leave the device without sound, and no further, so that the
  // clock can still correct it; what lies beyond the present is not yet lag.
  const MachineTicks present = machineAt(Clock::now());
  const auto renderAhead =
      static_cast<MachineTicks>(kRenderAheadSeconds * setup_.speed * kTicksPerSecond);
  const MachineTicks known = std::max(machine.now(), machine.sound().endTime());
  const MachineTicks until = std::min(known, present + renderAhead);
  const std::int64_t end = std::max(voice_->samplesRendered(), voice_->sampleAt(until));
  const int ahead = static_cast<int>(end - voice_->sampleAt(present));
  const auto now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - lastFed_).count();
  lastFed_ = now;
  samples_.clear();
  voice_->renderUntil(until, samples_, [&](std::vector<float>& bare) {
    audioClock_->fit(bare, queued, ahead, elapsed);
  });
  SDL_LockAudioDevice(audio_);
  deviceQueue_->push(samples_);
  SDL_UnlockAudioDevice(audio_);
}

void SdlBackend::playOut(Machine& machine) {
  // What the machine has sounded so far, with a note still sounding faded out as the
  // program ends; then silence enough to carry the last of it through the device's buffers.
  samples_.clear();
  voice_->renderUntil(machine.now(), samples_);
  const int padding = devicePosition_->buffer() + 2 * deviceBlock_ + kFadeSamples;
  SDL_LockAudioDevice(audio_);
  deviceQueue_->push(samples_);
  deviceQueue_->fadeTail(kFadeSamples);
  samples_.assign(static_cast<std::size_t>(padding), 0.0f);
  deviceQueue_->push(samples_);
  const int queued = deviceQueue_->size();
  SDL_UnlockAudioDevice(audio_);
  const auto deadline = Clock::now() + kPlayOutLimit +
                        std::chrono::milliseconds(1000LL * (queued - padding) / kAudioRate);
  waitForDevice(deadline, [this] { return deviceQueue_->size() == 0; });
}

void SdlBackend::present(Machine& machine) {
  lastPresent_ = Clock::now();
  if (!renderer_) return;
  // The picture that stood as long ago as the sound card plays behind; while that is older
  // than every picture kept, the window keeps the one it shows.
  const DelayedPicture::Picture* picture =
      pictures_.at(machineAt(lastPresent_) - pictureLag(machine));
  if (picture && (picture->screen != shown_ || picture->palette != shownPalette_)) {
    shown_ = picture->screen;
    shownPalette_ = picture->palette;
  } else if (!mustRedraw_) {
    // Nothing new to show: the window keeps its picture and the process keeps its sleep.
    return;
  }
  mustRedraw_ = false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(screenTexture_, nullptr, &pixels, &pitch) == 0) {
    const Palette& pal = shownPalette_;
    Uint32 argb[4];
    for (int i = 0; i < 4; ++i)
      argb[i] = 0xFF000000u | (Uint32(pal[i][0]) << 16) | (Uint32(pal[i][1]) << 8) | pal[i][2];
    const auto& mem = shown_;
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
      const int off = rowOffset(y);
      for (int b = 0; b < kScreenBytesPerRow; ++b) {
        const Uint8 v = mem[off + b];
        row[4 * b + 0] = argb[(v >> 6) & 3];
        row[4 * b + 1] = argb[(v >> 4) & 3];
        row[4 * b + 2] = argb[(v >> 2) & 3];
        row[4 * b + 3] = argb[v & 3];
      }
    }
    SDL_UnlockTexture(screenTexture_);
  }
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ww, &wh);
  int dw = ww, dh = ww * 3 / 4;
  if (dh > wh) {
    dh = wh;
    dw = wh * 4 / 3;
  }
  const SDL_Rect dest{(ww - dw) / 2, (wh - dh) / 2, dw, dh};
  // Blocky upscale to the next whole multiple first, then a smooth fit: crisp pixels at the
  // 4:3 of the old monitor, without uneven rows.
  const int k = std::clamp(std::max((dw + 319) / 320, (dh + 199) / 200), 1, 8);
  if (k != prescale_) {
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    scaledTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, 320 * k, 200 * k);
    prescale_ = k;
  }
  SDL_SetRenderTarget(renderer_, scaledTexture_);
  SDL_RenderCopy(renderer_, screenTexture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, scaledTexture_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
}

MachineTicks SdlBackend::pictureLag(Machine& machine) const {
  // Only while the music plays or has just played: a screen where the user types answers at
  // once, and the step between the two falls where nothing sounds.
  if (!voice_) return 0;
  const MachineTicks now = machineAt(Clock::now());
  const auto lately =
      static_cast<MachineTicks>(kPictureFollowsSound.count() * setup_.speed * kTicksPerSecond);
  if (machine.sound().endTime() + lately < now) return 0;
  return soundLag_;
}

void SdlBackend::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::pumpEvents(Machine& machine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) throw ProgramExit{0, {}};
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET) mustRedraw_ = true;
    if (e.type == SDL_TEXTINPUT) {
      for (const char* p = e.text.text; *p; ++p)
        if (*p >= 32 && *p <= 126) machine.keyboard().type(Key(1, *p));
      continue;
    }
    if (e.type != SDL_KEYDOWN) continue;
    const SDL_Keysym& sym = e.key.keysym;
    if (sym.sym == SDLK_F11 || (sym.sym == SDLK_RETURN && (sym.mod & KMOD_ALT))) {
      toggleFullscreen();
      continue;
    }
    if (sym.sym == SDLK_c && (sym.mod & KMOD_CTRL)) throw ProgramExit{130, {}};
    Key k = keyFor(sym);
    if (!k.empty()) machine.keyboard().type(std::move(k));
  }
}

void SdlBackend::finish(Machine& machine) {
  if (!audio_) return;
  if (voice_ && anchored_) playOut(machine);
  SDL_PauseAudioDevice(audio_, 1);
}

}  // namespace yulora

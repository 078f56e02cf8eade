#include "host/sdl_backend.h"

#include <SDL.h>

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
constexpr const char* kPulseLatencyMs = "80";
// The most the program waits for its last sound to play out, beyond the time it takes.
constexpr auto kPlayOutLimit = std::chrono::seconds(1);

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
  setenv("PULSE_LATENCY_MSEC", kPulseLatencyMs, 0);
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
  const AudioClock::Marks marks = AudioClock::marksFor(kAudioRate, deviceBlock_);
  audioClock_ = std::make_unique<AudioClock>(kAudioRate, marks);
  deviceQueue_ = std::make_unique<DeviceQueue>(kFadeSamples, marks.low);
  voice_ = std::make_unique<ToneSynth>(kAudioRate, voiceSetup());
  SDL_PauseAudioDevice(audio_, 0);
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
  if (voice_) {
    // Everything before now is past; the sound starts here.
    voice_->skipTo(machine.now());
  }
}

void SdlBackend::sync(Machine& machine) {
  if (!anchored_) startRealTime(machine);
  feedAudio(machine);
  const auto target = wallFor(machine.now());
  auto wall = Clock::now();
  if (wall - target > std::chrono::milliseconds(250)) {
    // The host fell behind (a stall, a suspended process): pick up from here.
    anchorWall_ += wall - target;
  }
  while (wall < target) {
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
  backend->deviceQueue_->pull(
      std::span<float>(reinterpret_cast<float*>(stream), bytes / sizeof(float)));
  backend->pulledAt_ = Clock::now();
}

int SdlBackend::soundWaiting() {
  // The device takes a block at a time but plays it out over the block's length: what it took
  // since its last pull counts as played by now, so the figure does not jump by a block.
  SDL_LockAudioDevice(audio_);
  const int queued = deviceQueue_->size();
  const auto since = Clock::now() - pulledAt_;
  SDL_UnlockAudioDevice(audio_);
  const double played = std::chrono::duration<double>(since).count() * kAudioRate;
  return queued - static_cast<int>(std::clamp(played, 0.0, static_cast<double>(deviceBlock_)));
}

void SdlBackend::feedAudio(Machine& machine) {
  if (!voice_) return;
  const int queued = soundWaiting();
  // The machine has already run on to the time this sync waits for: the sound up to there
  // is pushed now, and what lies beyond the wall clock's present is not yet lag.
  const MachineTicks present = std::min(machine.now(), machineAt(Clock::now()));
  const int ahead = static_cast<int>(
      std::max<std::int64_t>(0, voice_->sampleAt(machine.now()) - voice_->sampleAt(present)));
  samples_.clear();
  voice_->renderUntil(machine.now(), samples_,
                      [&](std::vector<float>& bare) { audioClock_->fit(bare, queued, ahead); });
  SDL_LockAudioDevice(audio_);
  deviceQueue_->push(samples_);
  SDL_UnlockAudioDevice(audio_);
}

void SdlBackend::playOut(Machine& machine) {
  // What the machine has sounded so far, with a note still sounding faded out as the
  // program ends; then silence enough to carry the last of it through the device's buffers.
  samples_.clear();
  voice_->renderUntil(machine.now(), samples_);
  const std::size_t fade = std::min<std::size_t>(kFadeSamples, samples_.size());
  for (std::size_t i = 0; i < fade; ++i)
    samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  const int padding = std::max(2 * deviceBlock_ + kFadeSamples, kAudioRate / 10);
  samples_.insert(samples_.end(), static_cast<std::size_t>(padding), 0.0f);
  SDL_LockAudioDevice(audio_);
  deviceQueue_->push(samples_);
  const int queued = deviceQueue_->size();
  SDL_UnlockAudioDevice(audio_);
  const auto deadline = Clock::now() + kPlayOutLimit +
                        std::chrono::milliseconds(1000LL * (queued - padding) / kAudioRate);
  for (;;) {
    SDL_LockAudioDevice(audio_);
    const int left = deviceQueue_->size();
    SDL_UnlockAudioDevice(audio_);
    if (left == 0 || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void SdlBackend::present(Machine& machine) {
  lastPresent_ = Clock::now();
  if (!renderer_) return;
  // Nothing new to show: the window keeps its picture and the process keeps its sleep.
  if (!mustRedraw_ && machine.screen().bytes() == shown_ && machine.palette() == shownPalette_)
    return;
  shown_ = machine.screen().bytes();
  shownPalette_ = machine.palette();
  mustRedraw_ = false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(screenTexture_, nullptr, &pixels, &pitch) == 0) {
    const Palette& pal = machine.palette();
    Uint32 argb[4];
    for (int i = 0; i < 4; ++i)
      argb[i] = 0xFF000000u | (Uint32(pal[i][0]) << 16) | (Uint32(pal[i][1]) << 8) | pal[i][2];
    const auto& mem = machine.screen().bytes();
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

#include "host/window/sdl_backend.h"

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
#include "host/window/quiet_stderr.h"
#include "machine/machine.h"
#include "system/program_exit.h"

namespace yulora {

namespace {

constexpr auto kFrame = std::chrono::microseconds(16'667);
constexpr int kAudioRate = 48'000;
// A busy computer can keep the sound server's client from running for 200 ms and more.
constexpr int kPulseLatencyMs = 300;
// A termination request may reach another thread than the one asleep: it is looked at this
// often.
constexpr auto kLongestNap = std::chrono::milliseconds(100);
// Behind by more than this, the program picks up real time afresh rather than catch up. A
// busy computer can hold the program up for more than a second; the sound made ahead from the
// tone queue plays on meanwhile, and picking up afresh would stop it for as long.
constexpr auto kCatchUpLimit = std::chrono::seconds(5);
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

double secondsAt(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

double secondsNow() {
  return secondsAt(std::chrono::steady_clock::now());
}

// Whether the renderer's graphics library draws on the processor (a virtual display, or no
// graphics driver): its name says so.
bool drawsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string drawer(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (drawer.find(software) != std::string::npos) return true;
  return false;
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
  if (!setup.audioLog.empty()) {
    log_.reset(std::fopen(setup.audioLog.c_str(), "w"));
    if (!log_)
      throw ProgramExit{kExitError, "cannot write the audio log " + setup.audioLog.string()};
  }
  if (setup.window) {
    openWindow();
  } else {
    QuietStderr quiet;
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
      throw ProgramExit{kExitError, std::string("cannot start SDL (") + SDL_GetError() + ")"};
  }
  if (!setup.mute) openSound();
  if (!setup.window && !setup.mute && !audio_) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    throw ProgramExit{kExitError,
                      "no sound device (" + why +
                          "); to hear it elsewhere, write it to a file: --headless --wav FILE"};
  }
  lastPresent_ = Clock::now();
}

void SdlBackend::openWindow() {
  const std::string& y = setup_.command;
  const std::string advice =
      "; without a window, play a scripted pass headless and keep its sound, such as: " + y +
      " --headless --keys '1MERRY\\rCHRISTMAS\\rTO ALL\\rE' --wav show.wav; or make the "
      "greeting a video (" + y + " record greeting.mp4 --message 'MERRY/CHRISTMAS/TO ALL') or a "
      "web page that plays in any browser (" + y + " create-disk --web greeting.html)";
  int started = 0;
  {
    // The display libraries complain on standard error before SDL gives up; our line says it.
    QuietStderr quiet;
    started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (started != 0)
    throw ProgramExit{kExitCommandLine,
                      std::string("no display (") + SDL_GetError() + ")" + advice};
  // SDL falls back to drivers that show nothing; unless asked for by name they mean no display.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    throw ProgramExit{kExitCommandLine, "no display" + advice};
  }
  const int w = 320 * setup_.scale, h = 240 * setup_.scale;
  window_ = SDL_CreateWindow(
      "Yulora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
      SDL_WINDOW_RESIZABLE | (setup_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  // Without a graphics device the graphics library would draw on the processor, and only
  // starting it takes a second on a busy computer: the window's own blits go first.
  std::error_code noDevice;
  if (window_ && !std::filesystem::exists("/dev/dri", noDevice)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ && drawsOnTheProcessor(renderer_)) {
    // A graphics library that draws on the processor costs several times what the window's
    // own blits do, for the same crisp picture.
    SDL_DestroyRenderer(renderer_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!window_ || !renderer_) {
    std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw ProgramExit{kExitCommandLine, "no display (" + why + ")" + advice};
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  screenTexture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  SDL_StartTextInput();
  // The window shows the machine's dark screen from the moment it opens.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  if (log_) std::fprintf(log_.get(), "window open at %.6f s\n", secondsNow());
}

void SdlBackend::openSound() {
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
      want.callback = &SdlBackend::pullAudio;
      want.userdata = this;
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      deviceBlock = have.samples;
    }
  }
  if (audio_ == 0) {
    if (setup_.window)
      std::fprintf(stderr, "yulora: no sound device (%s); the show runs silent\n", SDL_GetError());
    return;
  }
  // The device's own buffer: PulseAudio's is the latency asked of it, others hold a block.
  int deviceBuffer = deviceBlock;
  if (std::string(SDL_GetCurrentAudioDriver()) == "pulseaudio") {
    const int ms = std::atoi(std::getenv("PULSE_LATENCY_MSEC"));
    deviceBuffer = std::max(deviceBlock, ms * (kAudioRate / 1000));
  }
  feed_ = std::make_unique<SoundCardFeed>(
      SoundCardFeed::Setup{kAudioRate, deviceBlock, deviceBuffer, voiceSetup()}, log_.get());
  SDL_PauseAudioDevice(audio_, 0);
  soundOpened_ = Clock::now();
}

void SdlBackend::waitForDevice(Clock::time_point deadline, const std::function<bool()>& done) {
  for (;;) {
    if (done() || Clock::now() >= deadline) return;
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
  if (feed_ && !window_) {
    // A sound server can take a second to connect and fill its buffer. Music alone starts
    // its clock once the card plays, so that the first notes are not late; the window does
    // not keep its pictures waiting, and its sound starts in the silence before the music.
    waitForDevice(soundOpened_ + kDeviceStartLimit, [this] { return feed_->settled(); });
  }
  anchorWall_ = Clock::now();
  anchorMachine_ = machine.now();
  anchored_ = true;
  lastSyncAt_ = machine.now();
  if (feed_) feed_->anchor(secondsAt(anchorWall_), anchorMachine_);
  // The show's first picture goes up at once.
  lastPresent_ = Clock::time_point{};
}

void SdlBackend::noKey(Machine& machine, std::string_view) {
  // A key wait before real time began: the user waits from here.
  if (!anchored_) startRealTime(machine);
}

void SdlBackend::sync(Machine& machine) {
  if (!anchored_) {
    // Start-up's measurements are the machine's own business: they run at its speed, and
    // the window only keeps answering.
    if (Clock::now() - lastPresent_ >= kFrame) {
      lastPresent_ = Clock::now();
      pumpEvents(machine);
    }
    throwIfInterrupted();
    return;
  }
  // What the machine has run on to and what the tone queue holds will sound whatever the
  // program does next.
  if (feed_) feed_->knownUntil(std::max(machine.now(), machine.sound().endTime()));
  auto wall = Clock::now();
  // Less than a frame ahead the machine runs on: what it draws meanwhile is shown by the
  // frame, not by the step, and the process wakes at most once a frame.
  if (wallFor(machine.now()) - wall < kFrame && wall - lastPresent_ < kFrame) return;
  // What the machine drew since the last sync stands from then on.
  pictures_.keep(lastSyncAt_, machine.screen().bytes(), machine.palette());
  lastSyncAt_ = machine.now();
  const auto behind = wall - wallFor(machine.now());
  if (behind > kCatchUpLimit) {
    // The host fell far behind (a suspended process): pick up from here. Short of that the
    // machine catches up, and the sound, made on the card's own thread, never noticed.
    anchorWall_ += behind;
    if (feed_) feed_->anchor(secondsAt(anchorWall_), anchorMachine_);
  }
  const auto target = wallFor(machine.now());
  for (;;) {
    present(machine);
    pumpEvents(machine);
    throwIfInterrupted();
    wall = Clock::now();
    if (wall >= target) break;
    // Asleep until the machine's clock is due, the next picture is, or the user does
    // something.
    waitUntil(std::min(target, nextPictureDue(machine)), machine);
  }
}

SdlBackend::Clock::time_point SdlBackend::nextPictureDue(Machine& machine) {
  if (!renderer_) return Clock::time_point::max();
  const MachineTicks lag = pictureLag(machine);
  Clock::time_point due = Clock::time_point::max();
  if (const auto next = pictures_.nextAfter(machineAt(Clock::now()) - lag))
    due = wallFor(*next + lag);
  if (lag > 0) {
    // The pictures stop following the sound a while after the music.
    const auto lately =
        static_cast<MachineTicks>(kPictureFollowsSound.count() * setup_.speed * kTicksPerSecond);
    due = std::min(due, wallFor(machine.sound().endTime() + lately));
  }
  // Never more than a picture a frame.
  return std::max(due, lastPresent_ + kFrame);
}

void SdlBackend::waitUntil(Clock::time_point until, Machine& machine) {
  const auto left = std::min<Clock::duration>(until - Clock::now(), kLongestNap);
  if (left <= Clock::duration::zero()) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
  if (window_ && ms >= 1) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) handleEvent(machine, e);
    return;
  }
  std::this_thread::sleep_for(left);
}

void SdlBackend::soundQueued(const SoundEntry& entry) {
  if (feed_) feed_->add(entry);
}

VoiceSetup SdlBackend::voiceSetup() const {
  return {setup_.volume, setup_.speed, setup_.speaker};
}

void SdlBackend::pullAudio(void* self, unsigned char* stream, int bytes) {
  // On the device's thread.
  auto* backend = static_cast<SdlBackend*>(self);
  if (!backend->deviceThreadRaised_) {
    raiseDeviceThread();
    backend->deviceThreadRaised_ = true;
  }
  backend->feed_->fill(std::span<float>(reinterpret_cast<float*>(stream), bytes / sizeof(float)),
                       secondsNow());
}

void SdlBackend::playOut(Machine& machine) {
  // What the machine has sounded so far, with a note still sounding faded out as the program
  // ends, carried through the device's buffers.
  feed_->finishAt(machine.now());
  const auto deadline = std::max(Clock::now(), wallFor(machine.now())) + kPlayOutLimit +
                        std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(toSeconds(feed_->lag()) / setup_.speed));
  waitForDevice(deadline, [this] { return feed_->playedOut(); });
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
  // 4:3 of the old monitor, without uneven rows. Across and down each take their own multiple,
  // so a window a whole multiple wide is not scaled across twice.
  const SDL_Point k{std::clamp((dw + 319) / 320, 1, 8), std::clamp((dh + 199) / 200, 1, 8)};
  if (k.x != prescaleAcross_ || k.y != prescaleDown_) {
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    scaledTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, 320 * k.x, 200 * k.y);
    prescaleAcross_ = k.x;
    prescaleDown_ = k.y;
  }
  SDL_SetRenderTarget(renderer_, scaledTexture_);
  SDL_RenderCopy(renderer_, screenTexture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  // Only the bars beside the picture are cleared; the picture covers the rest.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  const SDL_Rect bars[] = {{0, 0, ww, dest.y},
                           {0, dest.y + dh, ww, wh - dest.y - dh},
                           {0, dest.y, dest.x, dh},
                           {dest.x + dw, dest.y, ww - dest.x - dw, dh}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  SDL_RenderCopy(renderer_, scaledTexture_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
  if (firstPicture_ == Clock::time_point{}) {
    firstPicture_ = Clock::now();
    // On the system's monotonic clock, which every process shares: a benchmark that started
    // the program can tell how long the picture took.
    if (log_) std::fprintf(log_.get(), "first picture at %.6f s\n", secondsAt(firstPicture_));
  }
}

MachineTicks SdlBackend::pictureLag(Machine& machine) const {
  // Only while the music plays or has just played: a screen where the user types answers at
  // once, and the step between the two falls where nothing sounds.
  if (!feed_) return 0;
  const MachineTicks now = machineAt(Clock::now());
  const auto lately =
      static_cast<MachineTicks>(kPictureFollowsSound.count() * setup_.speed * kTicksPerSecond);
  if (machine.sound().endTime() + lately < now) return 0;
  return feed_->lag();
}

void SdlBackend::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::pumpEvents(Machine& machine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(machine, e);
}

void SdlBackend::handleEvent(Machine& machine, const SDL_Event& e) {
  if (e.type == SDL_QUIT) throw ProgramExit{kExitDone, {}};
  if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET) mustRedraw_ = true;
  if (e.type == SDL_TEXTINPUT) {
    for (const char* p = e.text.text; *p; ++p)
      if (*p >= 32 && *p <= 126) machine.keyboard().type(Key(1, *p));
    return;
  }
  if (e.type != SDL_KEYDOWN) return;
  const SDL_Keysym& sym = e.key.keysym;
  if (sym.sym == SDLK_F11 || (sym.sym == SDLK_RETURN && (sym.mod & KMOD_ALT))) {
    toggleFullscreen();
    return;
  }
  if (sym.sym == SDLK_c && (sym.mod & KMOD_CTRL)) throw ProgramExit{kExitInterrupted, {}};
  Key k = keyFor(sym);
  if (!k.empty()) machine.keyboard().type(std::move(k));
}

void SdlBackend::finish(Machine& machine) {
  if (!audio_) return;
  if (feed_ && anchored_) playOut(machine);
  SDL_PauseAudioDevice(audio_, 1);
}

}  // namespace yulora

#include "host/window/sdl_backend.h"

#include <SDL.h>

#include <algorithm>

#include "host/interrupt.h"
#include "host/real_time/wall_seconds.h"
#include "host/window/audio_log.h"
#include "host/window/quiet_stderr.h"
#include "host/window/sdl_audio.h"
#include "host/window/sdl_window.h"
#include "host/window/window_ends.h"
#include "machine/machine.h"

namespace yulora {

namespace {

// A termination request may reach another thread than the one asleep: it is looked at this
// often.
constexpr auto kLongestNap = std::chrono::milliseconds(100);

// "-": the lines go to standard error as they happen, for whoever follows the window live.
constexpr std::string_view kLogToStderr = "-";

std::unique_ptr<AudioLog> openLog(const std::filesystem::path& file) {
  if (file.empty() || file == kLogToStderr) return nullptr;
  return std::make_unique<AudioLog>(file);
}

std::FILE* streamOf(const std::unique_ptr<AudioLog>& log, const std::filesystem::path& file) {
  if (log) return log->stream();
  return file == kLogToStderr ? stderr : nullptr;
}

// The window, or without one only SDL's events.
std::unique_ptr<SdlWindow> openWindow(const WindowSetup& setup, std::FILE* log) {
  if (setup.window) return std::make_unique<SdlWindow>(setup.scale, setup.fullscreen,
                                                       setup.command, log);
  QuietStderr quiet;
  if (SDL_Init(SDL_INIT_EVENTS) != 0)
    throw NoSoundDevice(std::string("cannot start SDL (") + SDL_GetError() + ")");
  return nullptr;
}

std::unique_ptr<SdlAudio> openAudio(const WindowSetup& setup, std::FILE* log) {
  if (setup.mute) return nullptr;
  return std::make_unique<SdlAudio>(VoiceSetup{setup.volume, setup.speed, setup.speaker},
                                    setup.window, log);
}

}  // namespace

SdlBackend::SdlBackend(const WindowSetup& setup)
    : setup_(setup),
      log_(openLog(setup.audioLog)),
      window_(openWindow(setup, streamOf(log_, setup.audioLog))),
      audio_(openAudio(setup, streamOf(log_, setup.audioLog))),
      feed_(audio_ ? audio_->feed() : nullptr),
      events_(window_.get()),
      pacing_(setup.speed, feed_) {
  if (audio_ && !feed_ && !setup.window) {
    const std::string why = SDL_GetError();
    audio_.reset();
    SDL_Quit();
    throw NoSoundDevice("no sound device (" + why +
                        "); to hear it elsewhere, write it to a file: --headless --wav FILE");
  }
}

SdlBackend::~SdlBackend() {
  audio_.reset();
  window_.reset();
  SDL_Quit();
}

SdlBackend::Clock::time_point SdlBackend::firstPicture() const {
  return window_ ? window_->firstPicture() : Clock::time_point{};
}

void SdlBackend::startRealTime(Machine& machine) {
  // A sound server can take a second to connect and fill its buffer. Music alone starts
  // its clock once the card plays, so that the first notes are not late; the window does
  // not keep its pictures waiting, and its sound starts in the silence before the music.
  if (audio_ && !window_) audio_->waitUntilSettled();
  pacing_.start(machine);
}

void SdlBackend::noKey(Machine& machine, std::string_view) {
  // A key wait before real time began: the user waits from here.
  if (!pacing_.started()) startRealTime(machine);
}

void SdlBackend::sync(Machine& machine) {
  if (!pacing_.started()) {
    // Start-up's measurements are the machine's own business: they run at its speed, and
    // the window only keeps answering.
    if (pacing_.frameDue(Clock::now())) {
      pacing_.presentNow();
      events_.pump(machine);
    }
    throwIfInterrupted();
    return;
  }
  // What the machine has run on to and what the tone queue holds will sound whatever the
  // program does next.
  if (feed_) feed_->knownUntil(std::max(machine.now(), machine.sound().endTime()));
  const auto wall = Clock::now();
  if (pacing_.mayRunOn(machine, wall)) return;
  pacing_.keep(machine, wall);
  const auto target = pacing_.wallFor(machine.now());
  for (;;) {
    present(machine);
    events_.pump(machine);
    throwIfInterrupted();
    if (Clock::now() >= target) break;
    // Asleep until the machine's clock is due, the next picture is, or the user does
    // something.
    waitUntil(window_ ? std::min(target, pacing_.nextPictureDue(machine)) : target, machine);
  }
}

void SdlBackend::present(Machine& machine) {
  pacing_.presentNow();
  if (!window_) return;
  const DelayedPicture::Picture* picture = pacing_.pictureNow(machine);
  window_->show(picture);
  std::FILE* log = streamOf(log_, setup_.audioLog);
  if (log && picture && picture->at != loggedPicture_) {
    // Each new picture, when it went up and the machine time it shows: set against when its
    // sound was heard, that says how well the two meet.
    loggedPicture_ = picture->at;
    std::fprintf(log, "picture at %.6f s: machine %.6f s\n", secondsNow(),
                 toSeconds(picture->at));
  }
}

void SdlBackend::waitUntil(Clock::time_point until, Machine& machine) {
  events_.wait(std::min<Clock::duration>(until - Clock::now(), kLongestNap), machine);
}

void SdlBackend::soundQueued(const SoundEntry& entry) {
  if (feed_) feed_->add(entry);
}

void SdlBackend::finish(Machine& machine) {
  if (feed_) {
    // What the machine has sounded so far, with a note still sounding faded out as the
    // program ends, carried through the device's buffers.
    if (pacing_.started())
      audio_->playOut(machine.now(), pacing_.wallFor(machine.now()), setup_.speed);
    audio_->pause();
  }
  // A benchmark shows as many pictures in a presenter of its own to weigh the window against.
  if (log_ && window_) std::fprintf(log_->stream(), "pictures shown %ld\n", window_->pictures());
  // The sound card's thread no longer writes to it.
  if (log_) log_->commit();
}

}  // namespace yulora

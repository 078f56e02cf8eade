#include "host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "machine/machine.h"
#include "system/program_exit.h"

// The page's side, in web_backend.js.
extern "C" {
void yulora_web_wait_for_tap();
double yulora_web_clock();
int yulora_web_hidden();
int yulora_web_audio_rate();
double yulora_web_audio_latency();
double yulora_web_audio_moved();
void yulora_web_audio_play(const float* samples, int count, double firstSample, double base);
void yulora_web_picture(const std::uint8_t* screen, const std::uint8_t* palette, double at);
int yulora_web_next_key();
void yulora_web_mark(const char* label, const char* hash);
void yulora_web_sound(double start, int frequency, int ticks);
void yulora_web_waiting(int waiting);
void yulora_web_end(int code, const char* message, const std::uint8_t* screen,
                    const std::uint8_t* palette);
}

namespace yulora {

namespace {

// The machine runs this far ahead of the page's clock before it yields. A hidden page gets
// its timers once a second at best.
constexpr double kLead = 0.05;
constexpr double kHiddenLead = 1.5;
// Each sound is scheduled this long after the page's clock reaches its machine time: the
// page may be kept from running that long without the sound card running dry.
constexpr double kSoundAhead = 0.25;
// The sound the tone queue holds is certain to play: it is made up to this far beyond the
// present, so that while a song is queued a longer stall leaves the card with sound too.
constexpr double kRenderAhead = 1.0;
// Behind by more than this (a page asleep in the background, a long stall) the show picks up
// from here. Short of it the machine catches up at its own speed; should the sound card have
// run dry meanwhile, the page goes on with the sound a little later, faded at the break.
constexpr double kGiveUp = 1.0;
// The pictures follow the sound while the music plays and this long after.
constexpr double kPictureFollowsSound = 2.0;
// At most one picture a frame of machine time goes to the page.
constexpr MachineTicks kFrame = kTicksPerSecond / 60;

Key keyFromPage(int code) {
  // The page sends a character as its code and a function or cursor key as minus its scan code.
  if (code > 0) return Key(1, static_cast<char>(code));
  return extendedKey(-code);
}

std::string screenHash(const Machine& machine) {
  // FNV-1a over the screen memory: a short name for a screen that a test compares.
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : machine.screen().bytes()) h = (h ^ b) * 1099511628211ull;
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

MachineTicks ticksFor(double seconds) {
  return static_cast<MachineTicks>(seconds * kTicksPerSecond);
}

}  // namespace

WebBackend::WebBackend(const WebSetup& setup) : setup_(setup) {}

double WebBackend::wallFor(MachineTicks t) const {
  return anchorWall_ + toSeconds(t - anchorMachine_);
}

void WebBackend::startRealTime(Machine& machine) {
  // Start-up ran while the page showed its cover: the show starts at the tap.
  yulora_web_wait_for_tap();
  if (setup_.test) return;
  anchorWall_ = yulora_web_clock();
  anchorMachine_ = machine.now();
  anchored_ = true;
  synth_.reset();
  const int rate = yulora_web_audio_rate();
  if (rate > 0) {
    // Everything before now is past; the sound starts here.
    synth_ = std::make_unique<ToneSynth>(rate, setup_.volume, 1.0, setup_.speaker);
    for (const SoundEntry& e : machine.sound().waiting()) synth_->add(e);
    synth_->skipTo(machine.now());
  }
  // The show's first picture waits for its first note as every picture does while music
  // sounds: it comes a moment after the start.
  offerPicture(machine, true, synth_ ? soundLag() : 0);
}

void WebBackend::sync(Machine& machine) {
  // Start-up's measurements run at the machine's own speed: nobody waits for them.
  if (setup_.test || !anchored_) return;
  if (machine.now() >= offeredAt_ + kFrame) offerPicture(machine, false, pictureLag(machine));
  const double lead = yulora_web_hidden() ? kHiddenLead : kLead;
  const double target = wallFor(machine.now());
  const double wall = yulora_web_clock();
  if (wall - target > kGiveUp) {
    // Pick up from here: the show and its sound go on where they were, a little later.
    anchorWall_ += wall - target;
    return;
  }
  if (target - wall > lead) {
    offerPicture(machine, false, pictureLag(machine));
    feedAudio(machine, machine.now());
    yieldUntil(machine, target - lead / 2);
  }
}

double WebBackend::pictureLag(Machine& machine) const {
  // Only while the music plays or has just played: a screen where the user types answers at
  // once, and the step between the two falls where nothing sounds.
  if (!synth_) return 0;
  if (machine.sound().endTime() + ticksFor(kPictureFollowsSound) < machine.now()) return 0;
  return soundLag();
}

double WebBackend::soundLag() const {
  return kSoundAhead + yulora_web_audio_latency() + yulora_web_audio_moved();
}

void WebBackend::offerPicture(Machine& machine, bool always, double lag) {
  const auto& screen = machine.screen().bytes();
  const Palette& palette = machine.palette();
  offeredAt_ = machine.now();
  const bool same = offeredAny_ &&
                    std::equal(screen.begin(), screen.end(), offered_.begin()) &&
                    palette == offeredPalette_;
  if (same && !always) return;
  std::copy(screen.begin(), screen.end(), offered_.begin());
  offeredPalette_ = palette;
  offeredAny_ = true;
  yulora_web_picture(offered_.data(), offeredPalette_[0].data(),
                     wallFor(machine.now()) + lag);
}

void WebBackend::yieldUntil(Machine& machine, double wall) {
  for (;;) {
    const double now = yulora_web_clock();
    if (now >= wall) break;
    emscripten_sleep(static_cast<unsigned>(std::ceil((wall - now) * 1000)));
    takeKeys(machine);
    if (yulora_web_hidden()) break;  // a hidden page keeps going while its timers allow
  }
  takeKeys(machine);
}

void WebBackend::feedAudio(Machine& machine, MachineTicks until) {
  if (!synth_) return;
  // What the tone queue holds sounds whatever the program does next: it is made a little
  // beyond the present too.
  const MachineTicks known = std::max(until, machine.sound().endTime());
  until = std::min(known, until + ticksFor(kRenderAhead));
  if (synth_->sampleAt(until) <= synth_->samplesRendered()) return;
  samples_.clear();
  const auto first = static_cast<double>(synth_->samplesRendered());
  synth_->renderUntil(until, samples_);
  if (samples_.empty()) return;
  // Sample i sounds at the page time of machine time i / rate, kSoundAhead later.
  const double base = anchorWall_ - toSeconds(anchorMachine_) + kSoundAhead;
  yulora_web_audio_play(samples_.data(), static_cast<int>(samples_.size()), first, base);
}

void WebBackend::takeKeys(Machine& machine) {
  for (int code = yulora_web_next_key(); code != 0; code = yulora_web_next_key())
    machine.keyboard().type(keyFromPage(code));
}

void WebBackend::noKey(Machine& machine, std::string_view where) {
  if (!setup_.test) return;
  yulora_web_mark("nokeys", screenHash(machine).c_str());
  throw ProgramExit{kExitOutOfKeys, "test: the key script ran out while waiting for a key at " +
                                        std::string(where)};
}

void WebBackend::soundQueued(const SoundEntry& entry) {
  if (synth_) synth_->add(entry);
  if (setup_.test) yulora_web_sound(static_cast<double>(entry.start), entry.frequency, entry.ticks);
}

void WebBackend::screenMarked(const Machine& machine, std::string_view label) {
  if (setup_.test) yulora_web_mark(std::string(label).c_str(), screenHash(machine).c_str());
  // The program waits for keys at every "key" mark; a show step is marked once it is over.
  if (label == "key") yulora_web_waiting(1);
  if (label.starts_with("step")) yulora_web_waiting(0);
}

void WebBackend::finish(Machine& machine) {
  if (setup_.test || !anchored_) return;
  // The last picture, then the last notes sound before the page says the show is over.
  offerPicture(machine, false, pictureLag(machine));
  const MachineTicks end = std::max(machine.now(), machine.sound().endTime());
  feedAudio(machine, end);
  const double heard = synth_ ? soundLag() : pictureLag(machine);
  yieldUntil(machine, wallFor(end) + heard);
}

void WebBackend::ended(const Machine* machine, int code, const std::string& message) {
  const std::uint8_t* screen = machine ? machine->screen().bytes().data() : nullptr;
  const std::uint8_t* palette = machine ? machine->palette()[0].data() : nullptr;
  yulora_web_end(code, message.c_str(), screen, palette);
}

}  // namespace yulora

#include "host/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "machine/machine.h"
#include "machine/program_exit.h"

// The page's side, in web_backend.js.
extern "C" {
double yulora_web_clock();
int yulora_web_hidden();
int yulora_web_audio_rate();
void yulora_web_audio_play(const float* samples, int count, double startSample, double base);
void yulora_web_show(const std::uint8_t* screen, const std::uint8_t* palette);
int yulora_web_next_key();
void yulora_web_mark(const char* label, const char* hash);
void yulora_web_sound(double start, int frequency, int ticks);
void yulora_web_end(int code, const char* message);
}

namespace yulora {

namespace {

// The machine runs this far ahead of the page's clock before it yields, so that the sound
// card always has some sound scheduled. A hidden page gets its timers once a second at best.
constexpr double kLead = 0.05;
constexpr double kHiddenLead = 1.5;
// Behind by more than this (a stall, a page asleep in the background): pick up from here.
constexpr double kGiveUp = 0.25;
// The screen reaches the eye a frame after it is painted; the sound waits that long too.
constexpr double kAudioDelay = 0.02;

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

}  // namespace

WebBackend::WebBackend(const WebSetup& setup) : setup_(setup) {}

double WebBackend::wallFor(MachineTicks t) const {
  return anchorWall_ + toSeconds(t - anchorMachine_);
}

void WebBackend::startRealTime(Machine& machine) {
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
}

void WebBackend::sync(Machine& machine) {
  if (setup_.test) return;
  if (!shown_) {
    yulora_web_show(machine.screen().bytes().data(), machine.palette()[0].data());
    shown_ = true;
  }
  if (!anchored_) startRealTime(machine);
  const double lead = yulora_web_hidden() ? kHiddenLead : kLead;
  const double target = wallFor(machine.now());
  const double wall = yulora_web_clock();
  if (wall - target > kGiveUp) {
    // Pick up from here: the show and its sound go on where they were, a little later.
    anchorWall_ += wall - target;
    return;
  }
  if (target - wall > lead) {
    feedAudio(machine.now());
    yieldUntil(machine, target - lead / 2);
  }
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

void WebBackend::feedAudio(MachineTicks until) {
  if (!synth_) return;
  samples_.clear();
  const auto first = static_cast<double>(synth_->samplesRendered());
  synth_->renderUntil(until, samples_);
  if (samples_.empty()) return;
  // Sample i sounds at the page time of machine time i / rate.
  const double base = anchorWall_ - toSeconds(anchorMachine_) + kAudioDelay;
  yulora_web_audio_play(samples_.data(), static_cast<int>(samples_.size()), first, base);
}

void WebBackend::takeKeys(Machine& machine) {
  for (int code = yulora_web_next_key(); code != 0; code = yulora_web_next_key())
    machine.keyboard().type(keyFromPage(code));
}

void WebBackend::noKey(Machine& machine, std::string_view where) {
  if (!setup_.test) return;
  yulora_web_mark("nokeys", screenHash(machine).c_str());
  throw ProgramExit{
      3, "test: the key script ran out while waiting for a key at " + std::string(where)};
}

void WebBackend::soundQueued(const SoundEntry& entry) {
  if (synth_) synth_->add(entry);
  if (setup_.test) yulora_web_sound(static_cast<double>(entry.start), entry.frequency, entry.ticks);
}

void WebBackend::screenMarked(const Machine& machine, std::string_view label) {
  if (setup_.test) yulora_web_mark(std::string(label).c_str(), screenHash(machine).c_str());
}

void WebBackend::finish(Machine& machine) {
  if (setup_.test) return;
  // Let the last notes sound before the page says the show is over.
  const MachineTicks end = std::max(machine.now(), machine.sound().endTime());
  feedAudio(end);
  yieldUntil(machine, wallFor(end));
}

void WebBackend::ended(int code, const std::string& message) {
  yulora_web_end(code, message.c_str());
}

}  // namespace yulora

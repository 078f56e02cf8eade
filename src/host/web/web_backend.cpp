#include "host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/real_time/pacing_times.h"
#include "host/real_time/real_time_clock.h"
#include "host/web/page_calls.h"
#include "host/web/web_test_run.h"
#include "machine/machine.h"
#include "machine/palette.h"
#include "machine/screen_memory.h"

namespace yulora {

namespace {

// The machine runs this far ahead of the page's clock before it yields. A hidden page gets
// its timers once a second at best.
constexpr double kLead = 0.05;
constexpr double kHiddenLead = 1.5;
// Each sound is scheduled this long after the page's clock reaches its machine time: the
// page may be kept from running that long without the sound card running dry.
constexpr double kSoundAhead = 0.25;
// Nobody should wait that quarter second after the tap: the machine starts with all but this
// much of it already behind it. It runs the show's first moments at once, their sound goes
// to the card as they are made, and from then on the sound is as far ahead as ever.
constexpr double kFirstSoundAfter = 0.03;
// The sound the tone queue holds is certain to play: it is made up to this far beyond the
// present, so that while a song is queued a longer stall leaves the card with sound too. Once
// less than half of it is left, the next half second or more goes to the page in one piece:
// each piece is work for the page and for the browser's sound thread, and a piece a frame
// kept both busy for nothing.
constexpr double kRenderAhead = 1.0;
constexpr double kRenderRefill = 0.5;
// At most one picture a frame of machine time goes to the page.
constexpr auto kFrame = static_cast<MachineTicks>(kFrameSeconds * kTicksPerSecond);

// The page sends a control key as its code, a character as its Unicode code point and a
// function or cursor key as minus its scan code.
std::vector<Key> keysFromPage(int code) {
  if (code < 0) return {extendedKey(-code)};
  if (code < 32) return {Key(1, static_cast<char>(code))};
  return keysTyping(static_cast<char32_t>(code));
}

MachineTicks ticksFor(double seconds) {
  return static_cast<MachineTicks>(seconds * kTicksPerSecond);
}

// The show played to a viewer, on the page's clock from the tap on.
class RealTimePage : public Backend {
 public:
  explicit RealTimePage(const WebSetup& setup) : setup_(setup) {}

  void sync(Machine& machine) override;
  void soundQueued(const SoundEntry& entry) override {
    if (synth_) synth_->add(entry);
  }
  void startRealTime(Machine& machine) override;
  void finish(Machine& machine) override;

 private:
  double pictureLag(Machine& machine) const;
  // How long after the page's clock reaches a machine time its sound is heard.
  double soundLag() const;
  // Hands the screen to the page, to paint `lag` seconds after its machine time.
  void offerPicture(Machine& machine, bool always, double lag);
  void feedAudio(Machine& machine, MachineTicks until);
  void takeKeys(Machine& machine);
  void yieldUntil(Machine& machine, double wall);

  WebSetup setup_;
  std::unique_ptr<ToneSynth> synth_;
  std::vector<float> samples_;
  RealTimeClock clock_;
  bool anchored_ = false;
  // Up to where the sound went to the page.
  MachineTicks fedUntil_ = 0;
  // The picture last handed to the page, and when.
  std::array<std::uint8_t, kScreenBytes> offered_{};
  Palette offeredPalette_{};
  MachineTicks offeredAt_ = 0;
  bool offeredAny_ = false;
};

void RealTimePage::startRealTime(Machine& machine) {
  clock_.anchor(yulora_web_clock() - (kSoundAhead - kFirstSoundAfter), machine.now());
  fedUntil_ = machine.now();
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

void RealTimePage::sync(Machine& machine) {
  // Start-up's measurements run at the machine's own speed: nobody waits for them.
  if (!anchored_) return;
  if (machine.now() >= offeredAt_ + kFrame) offerPicture(machine, false, pictureLag(machine));
  const double lead = yulora_web_hidden() ? kHiddenLead : kLead;
  const double target = clock_.wallFor(machine.now());
  const double wall = yulora_web_clock();
  // Picked up from here, the show and its sound go on where they were, a little later; short
  // of that, should the sound card have run dry meanwhile, the page goes on with the sound a
  // little later, faded at the break.
  if (clock_.pickUpIfBehind(machine.now(), wall)) return;
  if (target - wall > lead) {
    offerPicture(machine, false, pictureLag(machine));
    feedAudio(machine, machine.now());
    yieldUntil(machine, target - lead / 2);
  } else if (target < wall && machine.now() >= fedUntil_ + ticksFor(lead / 2)) {
    // Behind the page's clock (the show's start, or after a stall): what is made goes to the
    // card as it is made, in pieces as long as a yield's, not once the machine is ahead again.
    feedAudio(machine, machine.now());
  }
}

double RealTimePage::pictureLag(Machine& machine) const {
  if (!synth_ || !picturesFollowSound(machine.sound().endTime(), machine.now(), 1.0)) return 0;
  return soundLag();
}

double RealTimePage::soundLag() const {
  return kSoundAhead + yulora_web_audio_latency() + yulora_web_audio_moved();
}

void RealTimePage::offerPicture(Machine& machine, bool always, double lag) {
  const auto& screen = machine.screen().bytes();
  const Palette& palette = machine.palette();
  offeredAt_ = machine.now();
  const bool same = offeredAny_ && std::equal(screen.begin(), screen.end(), offered_.begin()) &&
                    palette == offeredPalette_;
  if (same && !always) return;
  std::copy(screen.begin(), screen.end(), offered_.begin());
  offeredPalette_ = palette;
  offeredAny_ = true;
  yulora_web_picture(offered_.data(), offeredPalette_[0].data(),
                     clock_.wallFor(machine.now()) + lag);
}

void RealTimePage::yieldUntil(Machine& machine, double wall) {
  for (;;) {
    const double now = yulora_web_clock();
    if (now >= wall) break;
    emscripten_sleep(static_cast<unsigned>(std::ceil((wall - now) * 1000)));
    takeKeys(machine);
    if (yulora_web_hidden()) break;  // a hidden page keeps going while its timers allow
  }
  takeKeys(machine);
}

void RealTimePage::feedAudio(Machine& machine, MachineTicks until) {
  fedUntil_ = until;
  if (!synth_) return;
  // What the tone queue holds sounds whatever the program does next: it is made a little
  // beyond the present too.
  const MachineTicks known = std::max(until, machine.sound().endTime());
  const MachineTicks needed = std::min(known, until + ticksFor(kRenderAhead - kRenderRefill));
  if (synth_->sampleAt(needed) <= synth_->samplesRendered()) return;
  samples_.clear();
  const auto first = static_cast<double>(synth_->samplesRendered());
  synth_->renderUntil(std::min(known, until + ticksFor(kRenderAhead)), samples_);
  if (samples_.empty()) return;
  // Sample i sounds at the page time of machine time i / rate, kSoundAhead later.
  const double base = clock_.anchorWall() - toSeconds(clock_.anchorMachine()) + kSoundAhead;
  yulora_web_audio_play(samples_.data(), static_cast<int>(samples_.size()), first, base);
}

void RealTimePage::takeKeys(Machine& machine) {
  for (int code = yulora_web_next_key(); code != 0; code = yulora_web_next_key())
    for (Key& k : keysFromPage(code)) machine.keyboard().type(std::move(k));
}

void RealTimePage::finish(Machine& machine) {
  if (!anchored_) return;
  // The last picture, then the last notes sound before the page says the show is over.
  offerPicture(machine, false, pictureLag(machine));
  const MachineTicks end = std::max(machine.now(), machine.sound().endTime());
  feedAudio(machine, end);
  const double heard = synth_ ? soundLag() : pictureLag(machine);
  yieldUntil(machine, clock_.wallFor(end) + heard);
}

std::unique_ptr<Backend> runFor(const WebSetup& setup) {
  if (setup.test) return std::make_unique<WebTestRun>();
  return std::make_unique<RealTimePage>(setup);
}

}  // namespace

WebBackend::WebBackend(const WebSetup& setup) : run_(runFor(setup)) {}

void WebBackend::startRealTime(Machine& machine) {
  // Start-up ran while the page showed its cover: the show starts at the tap.
  yulora_web_wait_for_tap();
  run_->startRealTime(machine);
}

void WebBackend::sync(Machine& machine) {
  run_->sync(machine);
}

void WebBackend::noKey(Machine& machine, std::string_view where) {
  run_->noKey(machine, where);
}

void WebBackend::soundQueued(const SoundEntry& entry) {
  run_->soundQueued(entry);
}

void WebBackend::screenMarked(const Machine& machine, std::string_view label) {
  run_->screenMarked(machine, label);
  // The program waits for keys at every "key" mark; a show step is marked once it is over.
  if (label == "key") yulora_web_waiting(1);
  if (label.starts_with("step")) yulora_web_waiting(0);
}

void WebBackend::fileSaved(const Machine&, const std::filesystem::path& file) {
  yulora_web_saved(file.c_str());
}

void WebBackend::finish(Machine& machine) {
  run_->finish(machine);
}

void WebBackend::ended(const Machine* machine, int code, const std::string& message) {
  const std::uint8_t* screen = machine ? machine->screen().bytes().data() : nullptr;
  const std::uint8_t* palette = machine ? machine->palette()[0].data() : nullptr;
  yulora_web_end(code, message.c_str(), screen, palette);
}

}  // namespace yulora

#include "host/real_time/sound_card_feed.h"

#include <algorithm>
#include <cmath>

namespace yulora {

namespace {

constexpr int kFadeMs = 2;
// Sound the tone queue holds is certain to play: it is made this far ahead of the present, so
// that the card has it even while the program is held up.
constexpr double kRenderAheadSeconds = 0.2;
constexpr int kSlackBlocks = 8;
// A sound server takes what it holds over the first moments of playing.
constexpr double kSettleSeconds = 0.5;

}  // namespace

SoundCardFeed::SoundCardFeed(const Setup& setup, std::FILE* log)
    : setup_(setup),
      log_(log),
      handoff_{{}, 0, RealTimeClock(setup.voice.speed), 0, false},
      voice_(setup.rate, setup.voice),
      clock_(setup.rate, AudioClock::marksFor(setup.rate, setup.deviceBlock)),
      // A sound server asks for whole blocks, late when it is busy, and may take as much
      // again as the latency asked of it; taken for the buffer's edge, that would look like
      // sound played early.
      position_(setup.rate, setup.deviceBuffer,
                setup.deviceBuffer + kSlackBlocks * setup.deviceBlock, kSettleSeconds),
      queue_(setup.rate / 1000 * kFadeMs, AudioClock::marksFor(setup.rate, setup.deviceBlock).low) {
  updateLag(AudioClock::marksFor(setup.rate, setup.deviceBlock).target);
}

void SoundCardFeed::updateLag(int target) {
  // The sound is heard this far behind the machine: as long after the card takes it as the
  // card keeps it, and the clock's target before that.
  const int heardAfter = setup_.heardAfter > 0 ? setup_.heardAfter : setup_.deviceBuffer;
  lag_ = static_cast<MachineTicks>(static_cast<double>(heardAfter + target) / setup_.rate *
                                   setup_.voice.speed * kTicksPerSecond);
}

void SoundCardFeed::add(const SoundEntry& entry) {
  std::lock_guard<std::mutex> hold(handoffLock_);
  handoff_.entries.push_back(entry);
}

void SoundCardFeed::anchor(double wallSeconds, MachineTicks machine) {
  std::lock_guard<std::mutex> hold(handoffLock_);
  handoff_.clock.anchor(wallSeconds, machine);
  handoff_.known = std::max(handoff_.known, machine);
  ++handoff_.anchors;
}

void SoundCardFeed::knownUntil(MachineTicks t) {
  std::lock_guard<std::mutex> hold(handoffLock_);
  handoff_.known = std::max(handoff_.known, t);
}

void SoundCardFeed::finishAt(MachineTicks t) {
  std::lock_guard<std::mutex> hold(handoffLock_);
  handoff_.known = std::max(handoff_.known, t);
  handoff_.finishing = true;
}

void SoundCardFeed::takeHandoff() {
  // Never waits for the program's thread: when it holds the handoff, the card plays on with
  // what it already has.
  std::unique_lock<std::mutex> hold(handoffLock_, std::try_to_lock);
  if (!hold.owns_lock()) return;
  for (const SoundEntry& e : handoff_.entries) voice_.add(e);
  handoff_.entries.clear();
  taken_.known = handoff_.known;
  taken_.clock = handoff_.clock;
  taken_.anchors = handoff_.anchors;
  taken_.finishing = handoff_.finishing;
}

MachineTicks SoundCardFeed::machineAt(double seconds) const {
  return taken_.clock.machineAt(seconds);
}

void SoundCardFeed::render(double now) {
  // The card plays silence until real time has begun and it has settled.
  if (taken_.anchors == 0 || tailDone_ || !position_.settled(now)) return;
  if (anchorsSeen_ == 0) {
    // Everything before real time began is past; the sound starts here.
    voice_.skipTo(taken_.clock.anchorMachine());
  } else if (anchorsSeen_ != taken_.anchors) {
    clock_.pickUp();
  }
  anchorsSeen_ = taken_.anchors;
  // The sound still to play beyond the card's fixed latency: what waits here, less what the
  // card's own buffer is short of full.
  const int queued =
      queue_.size() - static_cast<int>(std::lround(position_.buffer() - position_.buffered(now)));
  const MachineTicks present = machineAt(now);
  const auto renderAhead =
      static_cast<MachineTicks>(kRenderAheadSeconds * setup_.voice.speed * kTicksPerSecond);
  const MachineTicks until =
      taken_.finishing ? taken_.known : std::min(taken_.known, present + renderAhead);
  const std::int64_t end = std::max(voice_.samplesRendered(), voice_.sampleAt(until));
  const int ahead = static_cast<int>(end - voice_.sampleAt(present));
  const double elapsed = lastFill_ < 0 ? 0 : now - lastFill_;
  lastFill_ = now;
  fresh_.clear();
  voice_.renderUntil(until, fresh_,
                     [&](std::vector<float>& bare) { clock_.fit(bare, queued, ahead, elapsed); });
  queue_.push(fresh_);
  if (taken_.finishing && voice_.samplesRendered() >= voice_.sampleAt(taken_.known)) {
    // A note still sounding fades out as the program ends; then silence enough to carry the
    // last of it through the card's buffers.
    const int fade = setup_.rate / 1000 * kFadeMs;
    queue_.fadeTail(fade);
    fresh_.assign(static_cast<std::size_t>(position_.buffer() + 2 * setup_.deviceBlock + fade),
                  0.0f);
    queue_.push(fresh_);
    tailDone_ = true;
  }
}

void SoundCardFeed::fill(std::span<float> out, double nowSeconds) {
  takeHandoff();
  render(nowSeconds);
  const int dryBefore = queue_.dryRuns();
  queue_.pull(out);
  position_.took(static_cast<int>(out.size()), nowSeconds);
  if (queue_.dryRuns() != dryBefore && !taken_.finishing) {
    clock_.afterStall();
  }
  // The pictures follow the sound wherever the clock keeps it.
  updateLag(clock_.target());
  settled_ = position_.settled(nowSeconds);
  if (tailDone_ && queue_.size() == 0) playedOut_ = true;
  logCorrections(nowSeconds, queue_.dryRuns());
}

void SoundCardFeed::logCorrections(double now, int dryRuns) {
  if (!log_) return;
  if (taken_.anchors > 1 && taken_.anchors != loggedAnchors_) {
    // The program fell so far behind that real time picked up afresh: the sound waits for it.
    std::fprintf(log_, "%.3f s: machine %.3f s, the program fell behind and picked up afresh\n",
                 now - taken_.clock.anchorWall(),
                 toSeconds(machineAt(now) - taken_.clock.anchorMachine()));
    std::fflush(log_);
  }
  loggedAnchors_ = taken_.anchors;
  const double ms = 1000.0 / setup_.rate;
  if (clock_.skipped() != loggedSkipped_) {
    // Not a rest's: the card had not yet played when the show's silence before it passed.
    std::fprintf(
        log_, "%.3f s: machine %.3f s, the card began to play: %.1f ms before it are past\n",
        now - taken_.clock.anchorWall(), toSeconds(machineAt(now) - taken_.clock.anchorMachine()),
        (clock_.skipped() - loggedSkipped_) * ms);
    std::fflush(log_);
    loggedSkipped_ = clock_.skipped();
  }
  if (clock_.added() == loggedAdded_ && dryRuns == loggedDry_) return;
  std::fprintf(
      log_, "%.3f s: machine %.3f s, silence added %+.1f ms%s\n", now - taken_.clock.anchorWall(),
      toSeconds(machineAt(now) - taken_.clock.anchorMachine()),
      (clock_.added() - loggedAdded_) * ms, dryRuns != loggedDry_ ? ", the card ran dry" : "");
  std::fflush(log_);
  loggedAdded_ = clock_.added();
  loggedDry_ = dryRuns;
}

}  // namespace yulora

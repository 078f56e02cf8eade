#include "host/real_time/audio_clock.h"

#include <algorithm>
#include <cmath>

#include "host/real_time/pacing_times.h"

namespace yulora {

namespace {

// The device's pace is averaged over about this many seconds.
constexpr double kRateWindow = 4.0;
// The target leans by the drift over this time: half the longest note of the music.
constexpr double kLeanSeconds = 0.75;
// A device this close to the machine's pace keeps the target as it is: the pace as measured
// wanders that much with the program's stalls, and real devices keep far closer time.
constexpr double kSteadyDrift = 0.01;

struct Run {
  std::size_t begin, end;
};

// The stretches of exact silence: rests and the gaps between songs.
std::vector<Run> silentRuns(const std::vector<float>& x) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < x.size();) {
    if (x[i] != 0.0f) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < x.size() && x[j] == 0.0f) ++j;
    runs.push_back({i, j});
    i = j;
  }
  return runs;
}

}  // namespace

AudioClock::Marks AudioClock::marksFor(int sampleRate, int deviceBlock) {
  const int ms = sampleRate / 1000;
  const int low = std::max(40 * ms, 2 * deviceBlock);
  return {low, low + 10 * ms, 25 * ms};
}

AudioClock::AudioClock(int sampleRate, Marks marks) : rate_(sampleRate), marks_(marks) {}

double AudioClock::deviceRate() const {
  return due_ > 0 ? consumed_ / due_ : 1.0;
}

int AudioClock::aim() const {
  const double drift = deviceRate() - 1.0;
  const int target = marks_.target + static_cast<int>(margin_);
  if (std::fabs(drift) < kSteadyDrift) return target;
  const double lean = drift * kLeanSeconds * rate_;
  return target + std::clamp(static_cast<int>(std::lround(lean)), -marks_.lean, marks_.lean);
}

void AudioClock::fit(std::vector<float>& fresh, int queued, int ahead, double elapsed) {
  if (lastQueued_ >= 0) running_ += elapsed;
  if (running_ > kRateWindow) {
    // What the device played since the last fit, against what it should have played; not
    // while the device is starting up and filling its own buffer.
    const double played = std::max(0, lastQueued_ - queued);
    const double keep = std::exp(-elapsed / kRateWindow);
    due_ = due_ * keep + elapsed * rate_;
    consumed_ = consumed_ * keep + played;
  }
  int lag = queued + static_cast<int>(fresh.size()) - ahead;
  if (stalled_) {
    // The sound stays where the stall left it, and the pictures with it; another stall as
    // long then costs nothing.
    margin_ = std::clamp<double>(lag - marks_.target, margin_, kGiveUpSeconds * rate_);
    stalled_ = false;
  }
  const int target = aim();
  // Between the marks, leaning with the target, nothing is done; the first sound starts at
  // the target.
  const bool first = lastQueued_ < 0;
  if (lag < (first ? target : target - (marks_.target - marks_.low)))
    addSilence(fresh, target - lag);
  if (first && lag > target) {
    // The card asked for its first sound late, after the sound had begun: the sound before
    // the first note is past, as everything before real time began is. What is left is where
    // the sound starts, and the clock keeps it there as after a stall: pulled back in the
    // rests, every note after the first would come early by it.
    int excess = lag - target;
    skipLeadingSilence(fresh, excess);
    margin_ = std::clamp<double>(margin_ + excess, 0, kGiveUpSeconds * rate_);
    lag = target + excess;
  }
  // Sound later than the target is never pulled back: where the card has got to is known only
  // as well as a sound server's bursts let it be, and a rest shortened on a guess hurries the
  // tune. The pictures follow the sound where it is instead.
  lastQueued_ = queued + static_cast<int>(fresh.size());
}

void AudioClock::addSilence(std::vector<float>& fresh, int count) {
  // All of it into the first rest: the sound is about to run dry. Before the first sound the
  // device has played nothing, so the very start is a rest too.
  const std::vector<Run> runs = silentRuns(fresh);
  if (lastQueued_ >= 0 && runs.empty()) return;
  const std::size_t at = lastQueued_ < 0 ? 0 : runs.front().end;
  fresh.insert(fresh.begin() + static_cast<std::ptrdiff_t>(at), count, 0.0f);
  added_ += count;
}

void AudioClock::skipLeadingSilence(std::vector<float>& fresh, int& count) {
  std::size_t lead = 0;
  while (lead < fresh.size() && fresh[lead] == 0.0f) ++lead;
  const auto take = std::min<std::size_t>(lead, static_cast<std::size_t>(count));
  fresh.erase(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(take));
  skipped_ += static_cast<long long>(take);
  count -= static_cast<int>(take);
}

}  // namespace yulora

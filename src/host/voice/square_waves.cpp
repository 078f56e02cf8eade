#include "host/voice/square_waves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace yulora {

namespace {

// Harmonics stop below this, and fade out from kTaperFrom of it, so that a note's timbre does
// not jump as its highest harmonic crosses the limit.
constexpr double kTopHarmonic = 16'000.0;
constexpr double kTaperFrom = 0.6;
// The fade at each end of a tone, at most a quarter of the tone.
constexpr double kRampSeconds = 0.002;
// The series peaks highest, at 4 / pi of the square's level, for a note so high that only its
// fundamental is left; this keeps every note's peak below full scale.
constexpr double kLevel = 0.75;
static_assert(kLevel * 4 / std::numbers::pi <= SquareWaves::kPeak);

}  // namespace

SquareWaves::SquareWaves(int sampleRate, double volume, double speed)
    : rate_(sampleRate), volume_(std::clamp(volume, 0.0, 1.0)), speed_(speed) {}

std::int64_t SquareWaves::sampleAt(MachineTicks t) const {
  if (t <= 0) return 0;
  if (speed_ == 1.0) {
    // Exactly: ceil(t * rate / ticksPerSecond).
    const __int128 num = static_cast<__int128>(t) * rate_;
    return static_cast<std::int64_t>((num + kTicksPerSecond - 1) / kTicksPerSecond);
  }
  const long double x =
      static_cast<long double>(t) * rate_ / (static_cast<long double>(kTicksPerSecond) * speed_);
  return static_cast<std::int64_t>(std::ceil(x));
}

void SquareWaves::startVoice(const SoundEntry& e) {
  voice_.frequency = e.frequency;
  voice_.first = sampleAt(soundTicksToMachine(e.start));
  voice_.end = sampleAt(soundTicksToMachine(e.start + e.ticks));
  voice_.weights.clear();
  if (e.frequency > 0) {
    const double limit = std::min(kTopHarmonic, 0.45 * rate_);
    for (int k = 1; k * static_cast<double>(e.frequency) < limit; k += 2) {
      const double x = k * static_cast<double>(e.frequency) / limit;
      double w = 1.0 / k;
      if (x > kTaperFrom) {
        const double c = std::cos(0.5 * std::numbers::pi * (x - kTaperFrom) / (1 - kTaperFrom));
        w *= c * c;
      }
      voice_.weights.push_back(w);
    }
  }
  const double len = static_cast<double>(voice_.end - voice_.first);
  voice_.ramp = std::max(1.0, std::min(kRampSeconds * rate_, len / 4));
  voiceReady_ = true;
}

float SquareWaves::sample(std::int64_t i) const {
  const Voice& v = voice_;
  if (v.weights.empty()) return 0;
  const std::int64_t n = i - v.first;
  // Begins on the top of the wave: sum over odd k of (-1)^((k-1)/2) cos(k theta) / k.
  const double theta = 2 * std::numbers::pi * v.frequency * static_cast<double>(n) / rate_;
  const double c1 = std::cos(theta), twoCos2 = 2 * std::cos(2 * theta);
  double prev = c1, cur = c1, sum = 0, sign = 1;
  for (double w : v.weights) {
    sum += sign * w * cur;
    const double next = twoCos2 * cur - prev;
    prev = cur;
    cur = next;
    sign = -sign;
  }
  // Raised-cosine fades, both inside the tone's own samples.
  const double fromStart = static_cast<double>(n) + 1;
  const double toEnd = static_cast<double>(v.end - i);
  const double edge = std::min(fromStart, toEnd);
  double gain = 1;
  if (edge < v.ramp) {
    const double s = std::sin(0.5 * std::numbers::pi * edge / (v.ramp + 1));
    gain = s * s;
  }
  return static_cast<float>(volume_ * kLevel * (4 / std::numbers::pi) * sum * gain);
}

void SquareWaves::renderUntil(MachineTicks until, std::vector<float>& out) {
  const std::int64_t last = sampleAt(until);
  while (next_ < last) {
    if (voiceReady_ && voice_.end <= next_) {
      entries_.pop_front();
      voiceReady_ = false;
    }
    if (!voiceReady_ && !entries_.empty()) startVoice(entries_.front());
    if (!voiceReady_) {
      // Nothing queued yet: silence up to `until`.
      out.insert(out.end(), static_cast<std::size_t>(last - next_), 0.0f);
      next_ = last;
      break;
    }
    if (next_ < voice_.first) {
      const std::int64_t gapEnd = std::min(last, voice_.first);
      out.insert(out.end(), static_cast<std::size_t>(gapEnd - next_), 0.0f);
      next_ = gapEnd;
      continue;
    }
    // A tone that ended before a skip leaves nothing to render.
    const std::int64_t stop = std::max(next_, std::min(last, voice_.end));
    if (voice_.weights.empty()) {
      out.insert(out.end(), static_cast<std::size_t>(stop - next_), 0.0f);
      next_ = stop;
    } else {
      for (; next_ < stop; ++next_) out.push_back(sample(next_));
    }
  }
}

}  // namespace yulora

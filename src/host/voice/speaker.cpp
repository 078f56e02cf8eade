#include "host/voice/speaker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace yulora {

namespace {

// The cone's corners: third-order Butterworth slopes, 18 dB an octave, below the bass corner
// and above the treble corner.
constexpr double kBassCorner = 120.0;
constexpr double kTrebleCorner = 4300.0;

// The shaped sound rings past the square's edges; its gain is what keeps any input within
// full scale: the input's peak times the sum of the filter's impulse response magnitudes.
// The bare square is then brought to the same loudness over a whole show (at the same gain
// it is 0.5 LU louder, keeping its low fundamentals).
constexpr double kHeadroom = 0.98;
constexpr double kFlatOverPc = 0.945;

}  // namespace

std::optional<SpeakerKind> speakerNamed(std::string_view name) {
  for (const auto& [n, kind] : kSpeakerNames) {
    if (n == name) return kind;
  }
  return std::nullopt;
}

Speaker::Speaker(SpeakerKind kind, int sampleRate, double inputPeak) {
  const double pi = std::numbers::pi;
  // Bilinear transform with the corners prewarped.
  // A corner at or past half the sample rate would make the filter blow up (low device rates).
  auto prewarp = [&](double corner) {
    return std::tan(pi * std::min(corner, 0.45 * sampleRate) / sampleRate);
  };
  auto firstOrder = [&](double corner, bool highPass) {
    const double k = prewarp(corner);
    Section s;
    const double norm = 1 / (1 + k);
    s.b0 = (highPass ? 1 : k) * norm;
    s.b1 = (highPass ? -1 : k) * norm;
    s.a1 = (k - 1) * norm;
    return s;
  };
  // Q = 1: with the first-order section, a Butterworth response of the third order.
  auto secondOrder = [&](double corner, bool highPass) {
    const double k = prewarp(corner);
    const double norm = 1 / (1 + k + k * k);
    Section s;
    if (highPass) {
      s.b0 = norm;
      s.b1 = -2 * norm;
      s.b2 = norm;
    } else {
      s.b0 = k * k * norm;
      s.b1 = 2 * k * k * norm;
      s.b2 = k * k * norm;
    }
    s.a1 = 2 * (k * k - 1) * norm;
    s.a2 = (1 - k + k * k) * norm;
    return s;
  };
  // A low sample rate has no room for the treble corner: it moves below the top of the band.
  const double treble = std::min(kTrebleCorner, 0.4 * sampleRate);
  sections_ = {firstOrder(kBassCorner, true), secondOrder(kBassCorner, true),
               firstOrder(treble, false), secondOrder(treble, false)};
  used_ = 4;
  const double pcGain = kHeadroom / (inputPeak * impulseResponseSum(sampleRate));
  if (kind == SpeakerKind::Flat) {
    used_ = 0;
    gain_ = pcGain * kFlatOverPc;
  } else {
    gain_ = pcGain;
  }
}

double Speaker::impulseResponseSum(int sampleRate) {
  // A tenth of a second holds all of it: the slowest corner rings out within milliseconds.
  Speaker copy = *this;
  copy.gain_ = 1;
  std::vector<float> h(static_cast<std::size_t>(sampleRate / 10), 0.0f);
  h[0] = 1;
  copy.process(h);
  double sum = 0;
  for (float v : h) sum += std::fabs(v);
  return sum;
}

void Speaker::process(std::span<float> samples) {
  for (float& v : samples) {
    double x = v;
    for (int i = 0; i < used_; ++i) x = sections_[i].run(x);
    v = static_cast<float>(x * gain_);
  }
}

}  // namespace yulora

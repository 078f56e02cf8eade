#include "host/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "host/tone_synth.h"

namespace yulora {

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Rendered a second at a time, so a long run needs little memory.
constexpr MachineTicks kChunk = kTicksPerSecond;

}  // namespace

void writeWavFile(const std::vector<SoundEntry>& schedule, MachineTicks until, double volume,
                  const std::string& path) {
  ToneSynth synth(kWavSampleRate, volume);
  const std::int64_t total = synth.sampleAt(until);
  if (total * 2 > 0xFFFF'FFFFLL - 36) throw std::runtime_error("too long for a WAV file: " + path);
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  const auto dataBytes = static_cast<std::uint32_t>(total * 2);
  out.write("RIFF", 4);
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kWavSampleRate);
  put32(out, kWavSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  std::vector<float> samples;
  for (MachineTicks t = 0; t < until;) {
    t = std::min(until, t + kChunk);
    samples.clear();
    synth.renderUntil(schedule, t, samples);
    for (float v : samples) {
      const float c = std::clamp(v, -1.0f, 1.0f);
      put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace yulora

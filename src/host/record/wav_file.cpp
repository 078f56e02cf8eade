#include "host/record/wav_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/interrupt.h"
#include "machine/machine.h"

namespace yulora {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

void putText(std::vector<std::uint8_t>& out, const char* text) {
  for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

// The header; the two sizes are filled in once the length is known.
std::vector<std::uint8_t> header(std::uint32_t dataBytes) {
  std::vector<std::uint8_t> out;
  putText(out, "RIFF");
  put32(out, 36 + dataBytes);
  putText(out, "WAVEfmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kWavSampleRate);
  put32(out, kWavSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  putText(out, "data");
  put32(out, dataBytes);
  return out;
}

// Rendered a second at a time.
constexpr MachineTicks kChunk = kTicksPerSecond;
constexpr std::int64_t kMostDataBytes = 0xFFFF'FFFFLL - 36;

}  // namespace

WavRecorder::WavRecorder(const std::string& path, const VoiceSetup& voice)
    : out_(path), synth_(kWavSampleRate, voice) {
  out_.write(header(0));
}

void WavRecorder::sync(Machine& machine) {
  if (machine.now() - written_ >= kChunk) writeUntil(machine.now());
}

void WavRecorder::writeUntil(MachineTicks until) {
  // Once the file is as long as a WAV can be, nothing more is rendered either.
  while (written_ < until && !tooLong_) {
    written_ = std::min(until, written_ + kChunk);
    samples_.clear();
    synth_.renderUntil(written_, samples_);
    bytes_.clear();
    for (float v : samples_) {
      if (dataBytes_ + 2 > kMostDataBytes) {
        tooLong_ = true;
        break;
      }
      const float c = std::clamp(v, -1.0f, 1.0f);
      put16(bytes_, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
      dataBytes_ += 2;
    }
    out_.write(bytes_);
  }
}

void WavRecorder::finish(MachineTicks until) {
  // Stopped by the user: the sound so far, not what was still queued.
  if (!interruptRequested()) writeUntil(until);
  out_.writeAt(0, header(static_cast<std::uint32_t>(dataBytes_)));
  out_.commit();
  if (tooLong_)
    throw std::runtime_error("too long for a WAV file, cut short: " + out_.target().string());
}

void writeWavFile(const std::vector<SoundEntry>& schedule, MachineTicks until,
                  const VoiceSetup& voice, const std::string& path) {
  WavRecorder wav(path, voice);
  for (const SoundEntry& e : schedule) wav.soundQueued(e);
  wav.finish(until);
}

}  // namespace yulora

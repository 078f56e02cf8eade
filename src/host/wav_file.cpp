/*
 * Streams a run's sound to disk as it is made: sync writes once a second has gathered, finish
 * writes the rest and goes back to put the real sizes in the header.
 */
#include "host/wav_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "machine/machine.h"

namespace yulora {

namespace {

// Low byte first, as WAV wants it, whatever the host's byte order.
void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The header; the two sizes are filled in once the length is known.
void putHeader(std::ofstream& out, std::uint32_t dataBytes) {
  out.write("RIFF", 4);
  // Counts all that follows this field: 36 header bytes, then the samples.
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
}

// Rendered a second at a time.
constexpr MachineTicks kChunk = kTicksPerSecond;
// The RIFF size, 36 more than the data, must still fit 32 bits.
constexpr std::int64_t kMostDataBytes = 0xFFFF'FFFFLL - 36;

}  // namespace

WavRecorder::WavRecorder(const std::string& path, const VoiceSetup& voice)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc), synth_(kWavSampleRate, voice) {
  if (!out_) throw std::runtime_error("cannot write " + path);
  putHeader(out_, 0);
  if (!out_) throw std::runtime_error("cannot write " + path);
}

void WavRecorder::sync(Machine& machine) {
  if (machine.now() - written_ >= kChunk) writeUntil(machine.now());
}

void WavRecorder::writeUntil(MachineTicks until) {
  while (written_ < until) {
    written_ = std::min(until, written_ + kChunk);
    samples_.clear();
    synth_.renderUntil(written_, samples_);
    for (float v : samples_) {
      if (dataBytes_ + 2 > kMostDataBytes) {
        tooLong_ = true;
        // Leaves only this chunk's loop: later chunks are rendered but add nothing, and dataBytes_
        // stays at what was written.
        break;
      }
      const float c = std::clamp(v, -1.0f, 1.0f);
      // Full scale is 32767 either way: -1 gives -32767, stored as 0x8001.
      put16(out_, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
      dataBytes_ += 2;
    }
  }
}

void WavRecorder::finish(MachineTicks until) {
  writeUntil(until);
  out_.seekp(0);
  putHeader(out_, static_cast<std::uint32_t>(dataBytes_));
  out_.close();
  // A write that failed earlier still shows here, as the stream keeps its error.
  if (!out_) throw std::runtime_error("cannot write " + path_);
  // Thrown last, so the shortened file is already closed with a header that fits it.
  if (tooLong_) throw std::runtime_error("too long for a WAV file, cut short: " + path_);
}

void writeWavFile(const std::vector<SoundEntry>& schedule, MachineTicks until,
                  const VoiceSetup& voice, const std::string& path) {
  WavRecorder wav(path, voice);
  for (const SoundEntry& e : schedule) wav.soundQueued(e);
  wav.finish(until);
}

}  // namespace yulora

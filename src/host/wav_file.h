#pragma once

#include <string>
#include <vector>

#include "host/tone_synth.h"
#include "machine/sound_queue.h"

namespace yulora {

inline constexpr int kWavSampleRate = 48'000;

// Writes the sound of a whole run, from machine time 0 to `until`, as 16-bit mono PCM at
// kWavSampleRate, in the voice given: at its speed, a show at --speed 2 sounds in half the
// time with the same pitches, as in the window. Throws std::runtime_error when the file
// cannot be written.
void writeWavFile(const std::vector<SoundEntry>& schedule, MachineTicks until,
                  const VoiceSetup& voice, const std::string& path);

}  // namespace yulora

#pragma once

#include <string>
#include <vector>

#include "machine/sound_queue.h"

namespace yulora {

inline constexpr int kWavSampleRate = 48'000;

// Writes the sound of a whole run, from machine time 0 to `until`, as 16-bit mono PCM at
// kWavSampleRate. Throws std::runtime_error when the file cannot be written.
void writeWavFile(const std::vector<SoundEntry>& schedule, MachineTicks until, double volume,
                  const std::string& path);

}  // namespace yulora

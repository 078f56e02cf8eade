#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/voice/tone_synth.h"
#include "machine/machine_observer.h"
#include "system/replaced_files.h"
#include "machine/sound_queue.h"

namespace yulora {

inline constexpr int kWavSampleRate = 48'000;

// Writes the sound of a run as 16-bit mono PCM at kWavSampleRate, in the voice given, while the
// run goes on (at its speed: a show at --speed 2 sounds in half the time with the same pitches,
// as in the window): each queued tone is taken as it is queued and the samples go to the file
// a second at a time, so a long run needs no more memory than a short one. The file is made
// (and an unwritable path refused) before the run starts, beside its name (OutputFile), and
// takes the name once complete: a failure leaves any old file as it was.
class WavRecorder : public MachineObserver {
 public:
  // Throws std::runtime_error (FileError) when the file cannot be written.
  WavRecorder(const std::string& path, const VoiceSetup& voice);

  void soundQueued(const SoundEntry& entry) override { synth_.add(entry); }
  void sync(Machine& machine) override;
  // Writes the sound up to machine time `until` (after Ctrl+C or a termination request, only
  // what was already written) and completes the file. Throws std::runtime_error when it could
  // not be written or grew too long for a WAV file.
  void finish(MachineTicks until);

 private:
  void writeUntil(MachineTicks t);

  OutputFile out_;
  ToneSynth synth_;
  MachineTicks written_ = 0;
  std::int64_t dataBytes_ = 0;
  bool tooLong_ = false;
  std::vector<float> samples_;
  std::vector<std::uint8_t> bytes_;
};

// The sound of a whole schedule, from machine time 0 to `until`, as a WAV file.
void writeWavFile(const std::vector<SoundEntry>& schedule, MachineTicks until,
                  const VoiceSetup& voice, const std::string& path);

}  // namespace yulora

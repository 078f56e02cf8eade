/*
 * Opens the file at construction, throwing if that fails, then streams each entry out as it is
 * queued.
 */
#include "host/sound_log.h"

#include "machine/program_exit.h"

namespace yulora {

SoundLog::SoundLog(const std::filesystem::path& file) : out_(file) {
  if (!out_) throw ProgramExit{1, "cannot write the sound log " + file.string()};
}

void SoundLog::soundQueued(const SoundEntry& e) {
  out_ << e.start << ' ' << e.frequency << ' ' << e.ticks << '\n';
}

}  // namespace yulora

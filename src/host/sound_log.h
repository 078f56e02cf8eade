#pragma once

#include <filesystem>
#include <fstream>

#include "machine/machine_observer.h"

namespace yulora {

// Writes every queued tone or pause as a line "start-tick frequency ticks".
class SoundLog : public MachineObserver {
 public:
  // Throws ProgramExit (code 2) when the file cannot be written.
  explicit SoundLog(const std::filesystem::path& file);
  void soundQueued(const SoundEntry& entry) override;

 private:
  std::ofstream out_;
};

}  // namespace yulora

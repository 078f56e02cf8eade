#pragma once

#include <filesystem>
#include <string>

#include "machine/machine_observer.h"
#include "system/replaced_files.h"

namespace yulora {

// Writes every queued tone or pause as a line "start-tick frequency ticks". The log is written
// beside its name and takes it when the run ends, so an old log stays whole until then.
class SoundLog : public MachineObserver {
 public:
  // Throws OutputFileError when the file cannot be written.
  explicit SoundLog(const std::filesystem::path& file);
  // A log not finished is completed here, what went wrong then left unsaid.
  ~SoundLog() override;
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

  void soundQueued(const SoundEntry& entry) override;
  // Completes the file. Throws FileError when it could not be written.
  void finish();

 private:
  void flush();

  OutputFile out_;
  std::string pending_;
  bool finished_ = false;
};

}  // namespace yulora

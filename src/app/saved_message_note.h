#pragma once

#include <filesystem>

#include "machine/machine_observer.h"

namespace yulora {

// When the greeting menu saves the message, says on the terminal which command here makes the
// greeting disk that the screen's "CREATE A" stands for.
class SavedMessageNote : public MachineObserver {
 public:
  explicit SavedMessageNote(std::filesystem::path programDisk)
      : programDisk_(std::move(programDisk)) {}
  void fileSaved(const Machine& machine, const std::filesystem::path& file) override;

 private:
  std::filesystem::path programDisk_;
};

}  // namespace yulora

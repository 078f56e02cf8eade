#pragma once

#include <filesystem>

#include "machine/machine_observer.h"
#include "system/drive_folders.h"

namespace yulora {

// When the greeting menu saves the message, says on the terminal which command here makes the
// greeting disk that the screen's "CREATE A" stands for. For a user who started the program
// from the desktop it also writes the greeting as a web page into their folder, when the
// program for the browser is there, and tells the desktop where it is and how to make the
// video.
class SavedMessageNote : public MachineObserver {
 public:
  // desktopFolder: empty unless the user started the program from the desktop.
  SavedMessageNote(DriveDirs drive, std::filesystem::path desktopFolder)
      : drive_(std::move(drive)), desktopFolder_(std::move(desktopFolder)) {}
  void fileSaved(const Machine& machine, const std::filesystem::path& file) override;

 private:
  void writeGreetingPage();

  DriveDirs drive_;
  std::filesystem::path desktopFolder_;
};

}  // namespace yulora

#pragma once

#include <filesystem>
#include <string_view>

#include "machine/machine_observer.h"

namespace yulora {

// Writes the screen at every marked moment as NNNN-label.png and NNNN-label.bin (the 16,384
// bytes of screen memory) into a folder, numbered in order.
class ScreenDump : public MachineObserver {
 public:
  explicit ScreenDump(std::filesystem::path dir);
  void screenMarked(const Machine& machine, std::string_view label) override;

 private:
  std::filesystem::path dir_;
  int count_ = 0;
};

}  // namespace yulora

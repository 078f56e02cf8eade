#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_backend.h"
#include "machine/machine.h"
#include "show/show_state.h"

namespace yulora::testing {

// A fresh directory under the system's temp directory, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Every tone and pause queued, in order: the machine itself keeps only what is still to sound.
struct SoundHistory : MachineObserver {
  void soundQueued(const SoundEntry& e) override { entries.push_back(e); }
  std::vector<SoundEntry> entries;
};

// A headless machine on a temp disk, with the shared state around it.
struct TestMachine {
  explicit TestMachine(const std::string& keys = "");
  TempDir disk;
  HeadlessBackend backend;
  SoundHistory sounds;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<ShowState> state;
};

}  // namespace yulora::testing

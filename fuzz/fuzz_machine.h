#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/drive_folder.h"
#include "host/headless_backend.h"
#include "machine/machine.h"
#include "show/show_state.h"

namespace yulora::fuzz {

// A directory of its own for the whole fuzzing run, removed at exit.
inline const std::filesystem::path& scratchDir() {
  static const struct Dir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("yulora-fuzz-" + std::to_string(::getpid()));
    Dir() { std::filesystem::create_directories(path); }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } dir;
  return dir.path;
}

inline void writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(scratchDir() / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A headless machine whose current drive (and drive A) is the scratch directory.
struct FuzzMachine {
  explicit FuzzMachine(const std::string& keys = "") {
    MachineSetup setup;
    setup.disk = driveFolder(scratchDir());
    setup.driveA = driveFolder(scratchDir());
    machine = std::make_unique<Machine>(setup, backend);
    machine->keyboard().setScript(parseKeyScript(keys));
    state = std::make_unique<ShowState>(*machine);
  }
  HeadlessBackend backend;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<ShowState> state;
};

}  // namespace yulora::fuzz

#include "support/test_machine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/drive_folder.h"
#include "host/print/device_printer.h"
#include "machine/keyboard.h"

namespace yulora::testing {

TempDir::TempDir() {
  // A new folder every time: one a killed run left under a reused process id is never taken
  // over, with whatever it still holds.
  std::string name = (std::filesystem::temp_directory_path() /
                      ("yulora-test-" + std::to_string(::getpid()) + "-XXXXXX"))
                         .string();
  if (!::mkdtemp(name.data()))
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
  path_ = name;
  // Open to all, as a folder made the usual way: daemons a test starts (munged) refuse a
  // socket in a folder others cannot enter.
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Gives the owner's rights back in case a test took them away, since remove_all needs them to
  // empty the folder. The error code keeps failures from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TestMachine::TestMachine(const std::string& keys) {
  MachineSetup setup;
  setup.disk = driveFolder(disk.path());
  setup.driveA = driveFolder(disk.path() / "A");
  setup.printer = std::make_shared<DevicePrinter>(disk.path() / "PRINTER.PRN");
  machine = std::make_unique<Machine>(setup, backend);
  machine->watch(sounds);
  machine->keyboard().setScript(parseKeyScript(keys));
  state = std::make_unique<ShowState>(*machine);
}

}  // namespace yulora::testing

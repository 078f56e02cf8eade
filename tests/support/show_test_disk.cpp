/*
 * Builds a disk of synthetic pictures and a headless machine that runs the show on it. Each
 * picture byte is computed from file name, sprite number, column and row, so a test can work out
 * an expected screen without reading the files back. The rig writes the pictures first, then puts
 * the machine on the spy and ties the show state to the same spy. After startUp has zeroed the
 * delay correction, the spy can tell a paced delay by the exact length of a clock advance.
 */
#include "support/show_test_disk.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include "core/drive_folder.h"
#include "graphics/picture_file.h"
#include "graphics/snowfall.h"
#include "host/print/device_printer.h"
#include "machine/keyboard.h"
#include "show/startup.h"

namespace yulora::testing {

namespace {

const std::map<std::string, std::vector<TestSpriteSize>>& sizes() {
  static const std::map<std::string, std::vector<TestSpriteSize>> table = {
      {"X01N.HSL", {{80, 11}, {3, 178}, {80, 11}, {3, 178}}},
      {"X02C.HSL", {{74, 178}, {4, 4}}},
      {"X03C.HSL",
       {{74, 178},
        {21, 63},
        {21, 63},
        {74, 176},
        {20, 40},
        {36, 56},
        {14, 40},
        {13, 38},
        {12, 36}}},
      {"X04C.HSL", {{74, 176}}},
      {"X05N.HSL",
       {{10, 20},
        {10, 20},
        {8, 12},
        {9, 12},
        {6, 10},
        {5, 14},
        {5, 14},
        {8, 10},
        {7, 10},
        {12, 20},
        {12, 20}}},
      {"X06C.HSL",
       {{74, 176},
        {20, 60},
        {6, 15},
        {10, 20},
        {10, 18},
        {9, 20},
        {16, 30},
        {15, 30},
        {16, 28},
        {32, 60},
        {10, 20},
        {11, 22}}},
      {"X07C.HSL",
       {{10, 20},
        {27, 86},
        {28, 86},
        {27, 84},
        {29, 86},
        {10, 20},
        {11, 20},
        {10, 21},
        {4, 8},
        {74, 176}}},
      {"X08C.HSL", {{20, 47}, {20, 23}, {19, 22}, {21, 102}, {20, 51}, {20, 30}}},
      {"X09C.HSL", {{14, 30}, {14, 30}, {30, 60}, {20, 40}}},
      {"X10C.HSL", {{40, 88}, {40, 88}, {40, 88}, {40, 88}, {40, 88}}},
  };
  return table;
}

// The two digits after the X, read as a number: "X07C.HSL" gives 7 and "X10C.HSL" gives 10. It
// keeps equal sprite numbers in different files from sharing a pattern.
int fileSeed(const std::string& file) {
  return (file.size() > 2 ? (file[1] - '0') * 10 + (file[2] - '0') : 0);
}

}  // namespace

const std::vector<TestSpriteSize>& testSpriteSizes(const std::string& file) {
  if (file == "X11C.HSL") {
    // The letters, the accented ones too: five or six bytes wide, 20 rows.
    static const std::vector<TestSpriteSize> letters = [] {
      std::vector<TestSpriteSize> v;
      for (int n = 1; n <= kSpriteTableEntries; ++n) v.push_back({n % 3 == 0 ? 5 : 6, 20});
      return v;
    }();
    return letters;
  }
  // An unknown file name throws std::out_of_range here instead of yielding an empty list.
  return sizes().at(file);
}

std::uint8_t testSpriteByte(const std::string& file, int n, int x, int y) {
  // The pattern is constant over blocks of 6 columns by 4 rows. For X01N.HSL, sprite 1, column 0,
  // row 0 it is 41 + 23 + 0 + 0 + 1 = 65, or 0x41; at column 6 it is 82.
  const int b = (fileSeed(file) * 41 + n * 23 + (x / 6) * 17 + (y / 4) * 5 + 1) & 0xFF;
  // No byte of a sprite is ever 0, so a drawn byte always differs from a black one.
  return static_cast<std::uint8_t>(b == 0 ? 0x5A : b);
}

void writeTestPictures(const std::filesystem::path& dir) {
  for (int f = 1; f <= 11; ++f) {
    char name[16];
    // The letter in the name must agree with the sizes table, where only files 1 and 5 end in N; a
    // mismatch would make the lookup below throw.
    const bool compressed = f != 1 && f != 5;
    std::snprintf(name, sizeof name, "X%02d%c.HSL", f, compressed ? 'C' : 'N');
    const auto& list = testSpriteSizes(name);
    std::vector<SpriteImage> images;
    for (int n = 1; n <= static_cast<int>(list.size()); ++n) {
      SpriteImage img{4 * list[n - 1].W, list[n - 1].H, {}};
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          const std::uint8_t b = testSpriteByte(name, n, x / 4, y);
          // Four pixels come out of each byte, the leftmost from the top two bits: 0x41 gives 1,
          // 0, 0, 1.
          img.pixels.push_back(static_cast<std::uint8_t>((b >> (6 - 2 * (x % 4))) & 3));
        }
      images.push_back(std::move(img));
    }
    const auto bytes = writePictureFile(images, compressed);
    if (compressed && bytes.size() > 20'002) throw std::logic_error("test picture too large");
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
}

void DelaySpy::sync(Machine& m) {
  // The advance is measured from the previous sync, and last_ moves on before any early return, so
  // time passed while not recording is not counted into a later delay.
  const MachineTicks delta = m.now() - last_;
  last_ = m.now();
  if (!recording || units_ <= 0) return;
  // An advance of another length leaves the delay pending. With 3 units, only an advance of
  // exactly 3 passes is noted.
  if (delta != units_ * m.costs().delayPass) return;
  delays.push_back({units_, m.screen().bytes()});
  // Cleared so that a later advance of the same length is not noted as a second delay.
  units_ = 0;
}

ShowRig::ShowRig(const std::string& keys, bool programDisk, const std::string& nameDat) {
  writeTestPictures(disk.path());
  std::filesystem::create_directories(disk / "A");
  // Copies a picture written above, so the test pictures must already be on the disk.
  if (programDisk) disk.write("A/X10C.HSL", disk.read("X10C.HSL"));
  if (!nameDat.empty()) disk.write("NAME.DAT", nameDat);
  MachineSetup setup;
  setup.disk = driveFolder(disk.path());
  setup.driveA = driveFolder(disk / "A");
  setup.printer = std::make_shared<DevicePrinter>(disk / "PRINTER.PRN");
  dump = std::make_unique<ScreenDump>(disk / "dumps");
  machine = std::make_unique<Machine>(setup, spy);
  machine->watch(*dump);
  machine->watch(sounds);
  machine->keyboard().setScript(parseKeyScript(keys));
  state = std::make_unique<ShowState>(*machine);
  // The spy is also the machine's backend: the scene announces a delay's units to it, and the
  // machine's sync shows it the time that passed.
  state->scene.delays = &spy;
}

std::vector<std::array<std::uint8_t, 16384>> ShowRig::dumps(const std::string& label) const {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::exists(disk / "dumps"))
    for (const auto& e : std::filesystem::directory_iterator(disk / "dumps")) {
      const std::string name = e.path().filename().string();
      // A dump's name is five characters, the label and ".bin". Comparing the whole length first
      // keeps substr within the name and rejects longer names with the same beginning.
      if (name.size() == 5 + label.size() + 4 && name.substr(5, label.size() + 4) == label + ".bin")
        files.push_back(e.path());
    }
  // Directory iteration has no fixed order; sorting by name restores the order given by the five
  // leading characters.
  std::sort(files.begin(), files.end());
  std::vector<std::array<std::uint8_t, 16384>> screens;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::array<std::uint8_t, 16384> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    screens.push_back(bytes);
  }
  return screens;
}

void ShowRig::startUp(int flakes) {
  StartUp(*state);
  // Set after StartUp so that its value holds from here on; the spy matches lengths exactly and
  // would miss a corrected delay.
  state->DelayCorrection = 0.0f;
  if (flakes != 400) InitSnow(state->snow, flakes);
}

}  // namespace yulora::testing

#include "support/scene_model.h"

namespace yulora::testing {

std::string firstDifference(const Screen& got, const Screen& want) {
  for (int row = 0; row < 200; ++row)
    for (int col = 0; col < 80; ++col) {
      // Even rows lie in the first 8192 bytes and odd rows in the second, 80 bytes to a row:
      // column 5 of row 3 is 8192 + 80 + 5 = 8277. The bytes past the last row of each half are
      // not compared.
      const int i = (row % 2) * 8192 + (row / 2) * 80 + col;
      if (got[i] != want[i])
        return "column " + std::to_string(col) + ", row " + std::to_string(row) + ": got " +
               std::to_string(got[i]) + ", want " + std::to_string(want[i]);
    }
  return {};
}

}  // namespace yulora::testing

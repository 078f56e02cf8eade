#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

// The README's --keys examples, one for each way through the menus, typed headless into a copy
// of the program disk: each ends at the title menu with E, so the run exits 0.
struct KeyPath {
  const char* keys;
  bool savesMessage;  // the greeting disk's NAME.DAT
  bool prints;
};

constexpr KeyPath kPaths[] = {
    {"1MERRY\\rCHRISTMAS\\rTO ALL\\rE", false, false},      // type a message, see the show
    {"21MERRY\\rCHRISTMAS\\rTO ALL\\r E", true, false},     // greeting disk
    {"22211MERRY\\rCHRISTMAS\\rTO ALL\\rPE", false, true},  // card: Create Your Own
    {"22212YHAPPY HOLIDAYS\\rE", false, true},              // card: Mouse and Soldier
    {"22213NE", false, true},                               // card: Gifts under Tree
    {"22223SEASONS\\rGREETINGS\\rFROM\\rALL OF US\\rE", false, true},  // 1/4 page card
};

TEST(KeyPaths, EachDocumentedPathThroughTheMenusEndsCleanly) {
  const fs::path built = fs::path(YULORA_BINARY).parent_path() / "disk";
  for (const KeyPath& path : kPaths) {
    testing::TempDir disk;
    for (const auto& f : fs::directory_iterator(built))
      if (f.path().extension() == ".HSL")
        fs::copy_file(f.path(), disk / f.path().filename().string());
    const testing::Finished run = testing::runToEnd(
        {YULORA_BINARY, "--headless", "--disk", disk.path().string(), "--printer",
         (disk / "out.prn").string(), "--keys", path.keys},
        std::chrono::seconds(60));
    const std::string& out = run.output;
    EXPECT_EQ(run.exitCode, 0) << path.keys << "\n" << out;
    EXPECT_EQ(fs::exists(disk / "NAME.DAT"), path.savesMessage) << path.keys;
    if (path.savesMessage) {
      // The terminal names the command that makes the disk the screen speaks of.
      EXPECT_NE(out.find("yulora create-disk DIR --disk " + disk.path().string()),
                std::string::npos)
          << out;
    }
    std::error_code ec;
    EXPECT_EQ(fs::exists(disk / "out.prn") && fs::file_size(disk / "out.prn", ec) > 0, path.prints)
        << path.keys << "\n"
        << out;
    // Each printout says where it went.
    const std::string printed = "card 1 printed to " + (disk / "out.prn").string();
    EXPECT_EQ(out.find(printed) != std::string::npos, path.prints) << path.keys << "\n" << out;
  }
}

}  // namespace
}  // namespace yulora

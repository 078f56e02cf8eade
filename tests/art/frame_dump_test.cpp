// Not a check: writes the frames of a pass as PNGs for looking at the art in motion.
//   YULORA_FRAMES=DIR [YULORA_FPS=20] build/yulora_tests --gtest_filter='ArtFrames.*'
//     --gtest_also_run_disabled_tests
// Without YULORA_FPS a frame is kept at every paced delay (every animation draw).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "image/png_writer.h"
#include "support/art_pass.h"

namespace yulora {
namespace {

TEST(ArtFrames, DISABLED_Dump) {
  const char* dir = std::getenv("YULORA_FRAMES");
  ASSERT_NE(dir, nullptr) << "set YULORA_FRAMES to a folder";
  const char* fps = std::getenv("YULORA_FPS");
  std::filesystem::create_directories(dir);
  testing::ArtPass pass("1MERRY\rCHRISTMAS\rTO ALL\r", fps ? std::atoi(fps) : 0);
  ScreenMemory screen;
  pass.play([&](const testing::ArtFrame& f) {
    std::copy(f.screen.begin(), f.screen.end(), screen.bytes().begin());
    char name[64];
    std::snprintf(name, sizeof name, "/s%02d-%04d.png", f.step, f.index);
    writeScreenPng(screen, kNormalPalette, std::string(dir) + name);
  });
}

}  // namespace
}  // namespace yulora

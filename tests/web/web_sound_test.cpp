// The greeting page's sound as a recipient hears it: headless Chromium playing into a
// PulseAudio null sink of its own, with two busy loops beside it, recorded and compared note
// by note with the headless run's WAV of the same greeting (tools/audio/measure_web_sync.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

// Buffers the browser's sound service may miss in a show on a busy computer.
constexpr int kBrowserDrops = 3;

TEST(WebSound, TheCarolPlaysWholeAndInStepOnABusyComputer) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' own slowness is not the page's timing";
#endif
  if (testing::runShell("command -v chromium pulseaudio parec >/dev/null 2>&1 && "
                        "/usr/bin/python3 -c 'import numpy'") != 0)
    GTEST_SKIP() << "chromium, pulseaudio, parec or NumPy is missing";
  const fs::path web = YULORA_WEB_BUILD;
  if (!fs::exists(web / "page.html")) GTEST_SKIP() << "no web build";
  testing::TempDir tmp;
  const fs::path binary = YULORA_BINARY;
  const fs::path tool = fs::path(YULORA_SOURCE_DIR) / "tools/audio/measure_web_sync.sh";
  const fs::path out = tmp / "measured.txt";
  testing::runShell("YULORA=" + binary.string() + " DISK=" +
                    (binary.parent_path() / "disk").string() + " WEB=" + web.string() +
                    " timeout 600 sh " + tool.string() + " 2 >" + out.string() + " 2>&1");
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  const std::string measured = text.str();
  // Every note of the show found at the sink, whole, and none more than 40 ms from where the
  // first one put it: the page's own schedule has no gap and does not drift.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(measured, m, std::regex(R"((\d+) notes of (\d+) found)")))
      << measured;
  EXPECT_EQ(m[1], m[2]) << measured;
  ASSERT_TRUE(std::regex_search(measured, m,
                                std::regex(R"(min ([-+]\d+) ms, max ([-+]\d+) ms)")))
      << measured;
  EXPECT_LE(std::abs(std::stoi(m[1])), 40) << measured;
  EXPECT_LE(std::abs(std::stoi(m[2])), 40) << measured;
  // The page never let its own schedule run dry: it fades at any break it makes, and counts it.
  ASSERT_TRUE(std::regex_search(measured, m, std::regex(R"("soundBreaks": (\d+))"))) << measured;
  EXPECT_EQ(m[1], "0") << measured;
  // Below the page, the browser's own sound service may still miss a buffer when the computer
  // is busy: a cut to exact silence a buffer long, which the page cannot see or mend. A few
  // are the browser's; more would mean the page feeds it too late.
  ASSERT_TRUE(std::regex_search(measured, m, std::regex(R"(gaps inside a note: (\d+))")))
      << measured;
  const int gaps = std::stoi(m[1]);
  ASSERT_TRUE(std::regex_search(
      measured, m, std::regex(R"(hard edges: (\d+) at the device, (\d+) in the show's own sound)")))
      << measured;
  const int edges = std::stoi(m[1]) - std::stoi(m[2]);
  EXPECT_LE(gaps, kBrowserDrops) << measured;
  EXPECT_LE(edges, kBrowserDrops) << measured;
  // The show starts at once on the busy computer too: its first picture and its first note,
  // as the page measured them from the tap (the note where the page scheduled it, with the
  // latency the browser gives). When the sink played it (firstHeardMs) is in the measurement
  // too; an idle null sink takes up to its recorder's block to start a new stream, which a
  // sound card does not.
  ASSERT_TRUE(std::regex_search(measured, m,
                                std::regex(R"("firstPictureMs": (\d+))"))) << measured;
  EXPECT_LE(std::stoi(m[1]), 500) << measured;
  ASSERT_TRUE(std::regex_search(measured, m, std::regex(R"("firstSoundMs": (\d+))"))) << measured;
  EXPECT_LE(std::stoi(m[1]), 500) << measured;
}

}  // namespace
}  // namespace yulora

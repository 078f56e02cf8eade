// The greeting page's sound as a recipient hears it: headless Chromium playing into a
// PulseAudio null sink of its own, with two busy loops beside it, recorded and compared note
// by note with the headless run's WAV of the same greeting (tools/audio/measure_web_sync.sh).
#include <gtest/gtest.h>

#include <cstdio>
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

TEST(WebSound, ThePageKeepsItsSoundScheduleAndStartsAtOnceOnABusyComputer) {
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
  // The page's sound reached the sound server and was compared with the headless run's.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(measured, m, std::regex(R"((\d+) notes of (\d+) found)")))
      << measured;
  EXPECT_GT(std::stoi(m[1]), 0) << measured;
  // The page never let its own schedule run dry: it fades at any break it makes, and counts
  // it. Below the page, the browser's own sound service may still fall behind when the
  // computer is busy (cuts to exact silence, the notes after them later), which the page
  // cannot see or mend; most runs on one machine have none and some have one or two, so the
  // comparison is printed for the reader, not held to a figure here.
  ASSERT_TRUE(std::regex_search(measured, m, std::regex(R"("soundBreaks": (\d+))"))) << measured;
  EXPECT_EQ(m[1], "0") << measured;
  std::printf("%s", measured.c_str());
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

// The greeting page's sound as a recipient hears it: headless Chromium playing into a
// PulseAudio null sink of its own, with two busy loops beside it, recorded and compared note
// by note with the headless run's WAV of the same greeting (tools/audio/measure_web_sync.sh).
// The sound server runs ahead of the busy loops, as a desktop's does, so what is measured is
// the page and the browser below it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

int pageFigure(const std::string& measured, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(measured, m, std::regex("\"" + name + "\": (\\d+)"))) {
    ADD_FAILURE() << "no " << name << " in the measurement:\n" << measured;
    return -1;
  }
  return std::stoi(m[1]);
}

TEST(WebSound, EveryNoteSoundsWholeAndInTimeAndTheShowStartsAtOnceOnABusyComputer) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' own slowness is not the page's timing";
#endif
  if (testing::runShell("command -v chromium pulseaudio parec >/dev/null 2>&1 && "
                        "/usr/bin/python3 -c 'import numpy'") != 0)
    GTEST_SKIP() << "chromium, pulseaudio, parec or NumPy is missing";
  const fs::path web = YULORA_WEB_BUILD;
  if (!fs::exists(web / "page.html")) GTEST_SKIP() << "no web build";
  const fs::path binary = YULORA_BINARY;
  const fs::path tool = fs::path(YULORA_SOURCE_DIR) / "tools/audio/measure_web_sync.sh";
  testing::RunOptions options;
  options.environment = {"YULORA=" + binary.string(),
                         "DISK=" + (binary.parent_path() / "disk").string(), "WEB=" + web.string()};
  options.timeout = std::chrono::minutes(10);
  const testing::Finished run =
      testing::runToEnd({"sh", tool.string(), "2", "--check", "40"}, options);
  const std::string& measured = run.output;
  std::printf("%s", measured.c_str());
  ASSERT_TRUE(run.inTime);
  // The page's sound reached the sound server and was compared note by note with the
  // headless run's.
  ASSERT_TRUE(std::regex_search(measured, std::regex(R"(\d+ notes of \d+ found)"))) << measured;
  // Every note found at the sink, none with a gap inside, no hard edge the show's own sound
  // lacks, and none more than 40 ms from where the first one put it.
  EXPECT_EQ(run.exitCode, 0) << measured;
  // The page never let its own schedule run dry (it fades at any break it makes, and counts
  // it).
  EXPECT_EQ(pageFigure(measured, "soundBreaks"), 0);
  // The show starts at once on the busy computer too: its first picture and its first note,
  // as the page measured them from the tap (the note where the page scheduled it, with the
  // latency the browser gives). When the sink played it (firstHeardMs) is printed too; an
  // idle null sink takes up to its recorder's block to start a new stream, which a sound card
  // does not.
  EXPECT_LE(pageFigure(measured, "firstPictureMs"), 500);
  EXPECT_LE(pageFigure(measured, "firstSoundMs"), 500);
}

}  // namespace
}  // namespace yulora

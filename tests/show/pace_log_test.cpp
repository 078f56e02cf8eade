/*
 * Checks the log that compares when each fragment of a song is played with when the notes queued
 * before it run out. Tests feed it made-up times, then read its figures and its printed report.
 */
#include "show/pace_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace yulora {
namespace {

constexpr MachineTicks kMs = kTicksPerSecond / 1000;

std::string printed(const PaceLog& log) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  log.print(out);
  // Closing the stream is what brings `text` and `size` up to date, so the string is built only
  // afterwards; the buffer is then ours to free.
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST(PaceLog, TheTightestMarginNamesItsPlayAndALatePlayIsAGap) {
  PaceLog log;
  log.songPlayed(0, 0, "1+2");                  // starts a song: no margin
  log.songPlayed(1000 * kMs, 1400 * kMs, "3");  // 0.4 s early
  // Plays after this call belong to step 3, which is how the report names play 6; before any step
  // is done they count as step 1.
  log.stepDone(2, 0, 2000 * kMs);
  log.songPlayed(2000 * kMs, 2250 * kMs, "4+5");  // 0.25 s early
  log.songFinished();
  // Counted as a margin, this would be -2 s and hide the -0.1 s expected below.
  log.songPlayed(5000 * kMs, 3000 * kMs, "1");  // a new song after its finish: no margin
  log.songPlayed(6000 * kMs, 5900 * kMs, "6");  // 0.1 s late
  log.stepDone(3, 2000 * kMs, 7000 * kMs);

  EXPECT_EQ(log.gapCount(), 1);
  EXPECT_DOUBLE_EQ(log.longestGapSeconds(), 0.1);
  EXPECT_DOUBLE_EQ(log.tightestMarginSeconds(), -0.1);
  const std::string text = printed(log);
  EXPECT_NE(text.find("silent gap 0.100 s at 5.900 s"), std::string::npos) << text;
  EXPECT_NE(text.find("tightest margin: -0.100 s (step 3, play 6)\n"
                      "silent gaps: 1, longest: 0.100 s\n"),
            std::string::npos)
      << text;
}

TEST(PaceLog, PlaysOnTimeLeaveNoGapAndTheReportKeepsItsLastLine) {
  PaceLog log;
  log.songPlayed(0, 0, "1");
  log.songPlayed(500 * kMs, 650 * kMs, "2+3");
  log.songPlayed(900 * kMs, 900 * kMs, "4");  // exactly as the notes run out: no gap
  log.stepDone(2, 0, 1000 * kMs);
  EXPECT_EQ(log.gapCount(), 0);
  EXPECT_DOUBLE_EQ(log.tightestMarginSeconds(), 0.0);
  const std::string text = printed(log);
  // Comparing through to the end of the text also proves that nothing is printed after the gap
  // line.
  EXPECT_EQ(text.substr(text.find("tightest")),
            "tightest margin: 0.000 s (step 1, play 4)\nsilent gaps: 0, longest: 0.000 s\n");
}

}  // namespace
}  // namespace yulora

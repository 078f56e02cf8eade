// Where a sound device has got to, from when it takes its blocks.
#include "host/real_time/device_position.h"

#include <gtest/gtest.h>

namespace yulora {
namespace {

constexpr int kRate = 48'000;
constexpr int kBuffer = 14'400;  // 300 ms

// The samples played by `seconds`, as the position has it.
double played(const DevicePosition& d, std::int64_t taken, double seconds) {
  return static_cast<double>(taken) - d.buffered(seconds);
}

TEST(DevicePosition, BurstsOfTakingDoNotMoveTheSteadyPlaying) {
  // A sound server that asks for 130 ms at a time, once its buffer has room for it.
  DevicePosition d(kRate, kBuffer);
  const int burst = 6'240;
  std::int64_t taken = 0;
  d.took(kBuffer, 0.0);  // filled before playing starts
  taken += kBuffer;
  for (int i = 1; i <= 50; ++i) {
    const double at = i * 0.130;
    // Looked at between bursts and in the middle of one, taken in blocks of 1024.
    EXPECT_NEAR(played(d, taken, at - 0.065), (at - 0.065) * kRate, 1.0);
    for (int left = burst; left > 0; left -= 1024) {
      d.took(std::min(left, 1024), at);
      taken += std::min(left, 1024);
      EXPECT_NEAR(played(d, taken, at), at * kRate, 1.0) << "burst " << i;
    }
  }
}

TEST(DevicePosition, TimeTheDeviceRanDryIsLostAndAFullBufferShowsWhereItIs) {
  DevicePosition d(kRate, kBuffer);
  d.took(kBuffer, 0.0);
  // Nothing taken for half a second: the 300 ms buffer played out and 200 ms were silence.
  EXPECT_DOUBLE_EQ(d.buffered(0.5), 0.0);
  d.took(kBuffer, 0.5);
  EXPECT_DOUBLE_EQ(d.buffered(0.5), kBuffer);
  EXPECT_NEAR(played(d, 2 * kBuffer, 0.6), 0.4 * kRate, 1.0);
  // Taking more than the buffer holds means it played faster than thought.
  DevicePosition e(kRate, kBuffer);
  e.took(kBuffer, 0.0);
  e.took(4'800, 0.05);  // 100 ms taken 50 ms later
  EXPECT_DOUBLE_EQ(e.buffered(0.05), kBuffer);
}

TEST(DevicePosition, NothingPlaysUntilTheBufferIsFirstFull) {
  DevicePosition d(kRate, kBuffer);
  EXPECT_DOUBLE_EQ(d.buffered(100.0), 0.0);
  d.took(kBuffer - 1'024, 100.0);
  EXPECT_DOUBLE_EQ(d.buffered(100.5), kBuffer - 1'024);
  d.took(1'024, 100.5);
  EXPECT_DOUBLE_EQ(d.buffered(100.5), kBuffer);
  EXPECT_NEAR(d.buffered(100.51), kBuffer - 480, 1e-6);
}

// Fault: a busy sound server took blocks beyond the latency asked of it, the position took
// that for sound played early, and the clock made every note after it late.
TEST(DevicePosition, OnceSettledABurstBeyondTheBufferIsTheServersSlack) {
  constexpr int kSlack = 4 * 1'024;
  // While it settles a full buffer still shows where playing is.
  DevicePosition settling(kRate, kBuffer, kSlack, 0.5);
  settling.took(kBuffer, 0.0);
  EXPECT_FALSE(settling.settled(0.4));
  settling.took(2'400, 0.05);
  EXPECT_DOUBLE_EQ(settling.buffered(0.05), kBuffer);
  EXPECT_TRUE(settling.settled(0.5));
  // Settled: blocks over the buffer within the slack leave the position where it was; past
  // the slack it moves again.
  DevicePosition d(kRate, kBuffer, kSlack, 0.0);
  d.took(kBuffer, 0.0);
  d.took(3 * 1'024, 0.0);
  EXPECT_DOUBLE_EQ(d.buffered(0.0), kBuffer + 3 * 1'024);
  d.took(2 * 1'024, 0.0);
  EXPECT_DOUBLE_EQ(d.buffered(0.0), kBuffer + kSlack);
}

}  // namespace
}  // namespace yulora

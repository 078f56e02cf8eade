/*
 * Converts between machine time and wall time through one clock, and from it decides when the
 * machine must wait and which picture stands. After start(), keep() stores pictures stamped in
 * machine time, and nextPictureDue() and pictureNow() shift those stamps by the sound's lag. When
 * the clock's anchor moves, the feed gets the same pair, so sound and pictures count from one
 * point.
 */
#include "host/real_time/wall_clock_pacing.h"

#include <algorithm>

#include "host/real_time/pacing_times.h"
#include "host/real_time/sound_card_feed.h"
#include "host/real_time/wall_seconds.h"
#include "machine/machine.h"

namespace yulora {

namespace {

WallClockPacing::Clock::time_point steadyAt(double seconds) {
  return WallClockPacing::Clock::time_point(
      std::chrono::duration_cast<WallClockPacing::Clock::duration>(
          std::chrono::duration<double>(seconds)));
}

}  // namespace

const WallClockPacing::Clock::duration WallClockPacing::kFrame =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));

WallClockPacing::WallClockPacing(double speed, SoundCardFeed* feed)
    : feed_(feed), clock_(speed), lastPresent_(Clock::now()) {}

void WallClockPacing::start(const Machine& machine) {
  clock_.anchor(secondsNow(), machine.now());
  started_ = true;
  lastKeptAt_ = machine.now();
  anchorFeed();
  // The clock's epoch lies more than a frame back, so frameDue() holds and mayRunOn() refuses
  // until presentNow() is called.
  lastPresent_ = Clock::time_point{};
}

void WallClockPacing::anchorFeed() {
  if (feed_) feed_->anchor(clock_.anchorWall(), clock_.anchorMachine());
}

WallClockPacing::Clock::time_point WallClockPacing::wallFor(MachineTicks t) const {
  return steadyAt(clock_.wallFor(t));
}

MachineTicks WallClockPacing::machineAt(Clock::time_point wall) const {
  return clock_.machineAt(secondsAt(wall));
}

bool WallClockPacing::mayRunOn(const Machine& machine, Clock::time_point wall) const {
  // A machine behind the wall clock gives a negative difference and passes the first test; the
  // second stops it once a picture is due.
  return wallFor(machine.now()) - wall < kFrame && wall - lastPresent_ < kFrame;
}

void WallClockPacing::keep(const Machine& machine, Clock::time_point wall) {
  // The screen's content is stamped with the time of the previous keep, so the stamp may move on
  // only afterwards.
  pictures_.keep(lastKeptAt_, machine.screen().bytes(), machine.palette());
  lastKeptAt_ = machine.now();
  // Short of the give-up time the machine catches up, and the sound, made on the card's own
  // thread from what the tone queue holds, never notices.
  if (clock_.pickUpIfBehind(machine.now(), secondsAt(wall))) anchorFeed();
}

const DelayedPicture::Picture* WallClockPacing::pictureNow(Machine& machine) {
  // Goes by the moment presentNow() set, so that call comes first.
  return pictures_.at(machineAt(lastPresent_) - pictureLag(machine));
}

WallClockPacing::Clock::time_point WallClockPacing::nextPictureDue(Machine& machine) const {
  const MachineTicks lag = pictureLag(machine);
  Clock::time_point due = Clock::time_point::max();
  // A picture stamped 1000 with a lag of 200 is due when the machine clock reads 1200.
  if (const auto next = pictures_.nextAfter(machineAt(Clock::now()) - lag))
    due = wallFor(*next + lag);
  if (lag > 0) {
    // The pictures stop following the sound a while after the music.
    due = std::min(
        due, wallFor(machine.sound().endTime() + clock_.machineTicks(kPicturesFollowSoundSeconds)));
  }
  // Never more than a picture a frame.
  return std::max(due, lastPresent_ + kFrame);
}

MachineTicks WallClockPacing::pictureLag(Machine& machine) const {
  if (!feed_) return 0;
  if (!picturesFollowSound(machine.sound().endTime(), machineAt(Clock::now()), clock_.speed()))
    return 0;
  return feed_->lag();
}

}  // namespace yulora

#include "host/window/wall_clock_pacing.h"

#include <algorithm>

#include "host/voice/sound_card_feed.h"
#include "host/window/wall_seconds.h"
#include "machine/machine.h"

namespace yulora {

namespace {

// Behind by more than this, the program picks up real time afresh rather than catch up. A
// busy computer can hold the program up for more than a second; the sound made ahead from the
// tone queue plays on meanwhile, and picking up afresh would stop it for as long.
constexpr auto kCatchUpLimit = std::chrono::seconds(5);
// The pictures follow the sound's lag while the music plays and this long after.
constexpr std::chrono::seconds kPictureFollowsSound(2);

}  // namespace

WallClockPacing::WallClockPacing(double speed, SoundCardFeed* feed)
    : speed_(speed), feed_(feed), lastPresent_(Clock::now()) {}

void WallClockPacing::start(const Machine& machine) {
  anchorWall_ = Clock::now();
  anchorMachine_ = machine.now();
  started_ = true;
  lastKeptAt_ = machine.now();
  anchorFeed();
  lastPresent_ = Clock::time_point{};
}

void WallClockPacing::anchorFeed() {
  if (feed_) feed_->anchor(secondsAt(anchorWall_), anchorMachine_);
}

WallClockPacing::Clock::time_point WallClockPacing::wallFor(MachineTicks t) const {
  const double seconds = toSeconds(t - anchorMachine_) / speed_;
  return anchorWall_ +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

MachineTicks WallClockPacing::machineAt(Clock::time_point wall) const {
  const double seconds = std::chrono::duration<double>(wall - anchorWall_).count() * speed_;
  return anchorMachine_ + static_cast<MachineTicks>(seconds * kTicksPerSecond);
}

bool WallClockPacing::mayRunOn(const Machine& machine, Clock::time_point wall) const {
  return wallFor(machine.now()) - wall < kFrame && wall - lastPresent_ < kFrame;
}

void WallClockPacing::keep(const Machine& machine, Clock::time_point wall) {
  pictures_.keep(lastKeptAt_, machine.screen().bytes(), machine.palette());
  lastKeptAt_ = machine.now();
  const auto behind = wall - wallFor(machine.now());
  if (behind > kCatchUpLimit) {
    // Short of that the machine catches up, and the sound, made on the card's own thread,
    // never noticed.
    anchorWall_ += behind;
    anchorFeed();
  }
}

const DelayedPicture::Picture* WallClockPacing::pictureNow(Machine& machine) {
  return pictures_.at(machineAt(lastPresent_) - pictureLag(machine));
}

WallClockPacing::Clock::time_point WallClockPacing::nextPictureDue(Machine& machine) const {
  const MachineTicks lag = pictureLag(machine);
  Clock::time_point due = Clock::time_point::max();
  if (const auto next = pictures_.nextAfter(machineAt(Clock::now()) - lag))
    due = wallFor(*next + lag);
  if (lag > 0) {
    // The pictures stop following the sound a while after the music.
    const auto lately =
        static_cast<MachineTicks>(kPictureFollowsSound.count() * speed_ * kTicksPerSecond);
    due = std::min(due, wallFor(machine.sound().endTime() + lately));
  }
  // Never more than a picture a frame.
  return std::max(due, lastPresent_ + kFrame);
}

MachineTicks WallClockPacing::pictureLag(Machine& machine) const {
  // Only while the music plays or has just played: a screen where the user types answers at
  // once, and the step between the two falls where nothing sounds.
  if (!feed_) return 0;
  const MachineTicks now = machineAt(Clock::now());
  const auto lately =
      static_cast<MachineTicks>(kPictureFollowsSound.count() * speed_ * kTicksPerSecond);
  if (machine.sound().endTime() + lately < now) return 0;
  return feed_->lag();
}

}  // namespace yulora

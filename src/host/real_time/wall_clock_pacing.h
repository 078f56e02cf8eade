#pragma once

#include <chrono>

#include "host/real_time/delayed_picture.h"
#include "host/real_time/real_time_clock.h"
#include "machine/machine_clock.h"

namespace yulora {

class Machine;
class SoundCardFeed;

// The machine clock held to the wall clock from the moment real time starts, at the run's
// speed, with the sound card's feed anchored alike; and the pictures the machine drew, to be
// shown as late as the sound card plays behind while music sounds. It says when the machine
// may run on, when the next picture is due and which picture stands now; it draws and sleeps
// nowhere itself.
class WallClockPacing {
 public:
  using Clock = std::chrono::steady_clock;

  // `feed`: the sound card's, anchored with the machine; null without one.
  WallClockPacing(double speed, SoundCardFeed* feed);

  // Real time starts afresh from the machine's present moment; the next picture goes up at
  // once.
  void start(const Machine& machine);
  bool started() const { return started_; }

  Clock::time_point wallFor(MachineTicks t) const;
  MachineTicks machineAt(Clock::time_point wall) const;

  // Whether a frame has passed since the last picture went up.
  bool frameDue(Clock::time_point wall) const { return wall - lastPresent_ >= kFrame; }
  // Less than a frame ahead the machine runs on: what it draws meanwhile is shown by the
  // frame, not by the step, and the process wakes at most once a frame.
  bool mayRunOn(const Machine& machine, Clock::time_point wall) const;
  // Keeps what the machine drew since the last keep: it stands from then on. Far behind the
  // wall clock (a suspended process), real time is picked up from here.
  void keep(const Machine& machine, Clock::time_point wall);
  // A picture goes up now (or would, with no window): the one that stood as long ago as the
  // sound card plays behind; null while that is older than every picture kept.
  void presentNow() { lastPresent_ = Clock::now(); }
  const DelayedPicture::Picture* pictureNow(Machine& machine);
  // When the next new picture is due, never sooner than a frame after the last.
  Clock::time_point nextPictureDue(Machine& machine) const;

 private:
  static const Clock::duration kFrame;

  MachineTicks pictureLag(Machine& machine) const;
  void anchorFeed();

  SoundCardFeed* feed_;
  RealTimeClock clock_;
  bool started_ = false;
  Clock::time_point lastPresent_;
  MachineTicks lastKeptAt_ = 0;
  DelayedPicture pictures_;
};

}  // namespace yulora

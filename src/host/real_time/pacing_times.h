#pragma once

namespace yulora {

// The times every real-time backend (the window, the page) keeps the show to.

// A picture a frame at most, and the machine runs on by less than that before it waits.
inline constexpr double kFrameSeconds = 1.0 / 60;
// Behind the wall clock by more than this (a suspended process, a page asleep in the
// background, a long stall), the show picks up real time from where it is. Short of it the
// machine catches up at its own speed while the sound made ahead plays on.
inline constexpr double kGiveUpSeconds = 1.0;
// The pictures follow the sound's lag while the music plays and this long after.
inline constexpr double kPicturesFollowSoundSeconds = 2.0;

}  // namespace yulora

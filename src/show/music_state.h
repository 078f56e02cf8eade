#pragma once

#include <array>
#include <string>

namespace yulora {

inline constexpr int kSongSlots = 16;

// The song fragments of the current scene and the player's state, which carries over from
// string to string, scene to scene and cycle to cycle: nothing resets it during a run. The
// playing mode (background or foreground) belongs to the machine's sound, since the beep
// follows it too.
struct MusicState {
  std::array<std::string, kSongSlots + 1> SongFragments;  // index 1 to 16

  int octave = 4;         // 0 to 6
  int tempo = 120;        // quarter notes per minute, 32 to 255
  int defaultLength = 4;  // 1 to 64: a 1/n note
  bool staccato = false;  // "MS" turns it on for the rest of the run
};

}  // namespace yulora

#pragma once

#include <array>
#include <string>

namespace yulora {

inline constexpr int kSongSlots = 16;

// The song fragments of the current scene and the player's state, which carries over from
// string to string, scene to scene and cycle to cycle.
struct MusicState {
  std::array<std::string, kSongSlots + 1> SongFragments;  // index 1 to 16
};

}  // namespace yulora

#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "show/music_state.h"

namespace yulora {

struct ShowState;

// Played after a song's last notes: waits until every note queued before it has sounded.
inline constexpr std::string_view kFinishingMusic = "MFP8";

// The show's songs. Each is a list of fragments that a scene stores in slots 1, 2, ...
enum class Song { Snow, Gifts, MouseSoldier, X07C, X08C, X09C };

// The fragments of a song, slot 1 first.
std::span<const std::string_view> songTexts(Song song);
// Stores a song's fragments in slots 1 to n; the other slots keep what they hold.
void StoreSong(MusicState& music, Song song);
// The texts of the slots, joined in the order given: "play 1+2+3".
std::string joinSlots(const MusicState& music, std::initializer_list<int> slots);
// Empties slots first to last.
void EmptySlots(MusicState& music, int first, int last);

// What a scene does with its song, in order, leaving out everything else it does. The scenes
// are the only place that says it: these are read by running a scene's steps on a machine of
// its own where drawing and waiting cost nothing, and noting every store, play, emptying and
// finish of a song.
struct SongStep {
  enum class Kind { Store, Play, Empty, Finish };
  Kind kind;
  Song song = Song::Snow;  // Store
  std::vector<int> slots;  // Play: joined in this order; Empty: the slots emptied
};

// The scenes that play songs, in show order.
enum class SongScene { Snow, Gifts, MouseSoldier, X07C_X08C, X09C, SnowReprise, Finale };

// The scenes with songs, in the order the show plays them.
std::span<const SongScene> showSongScenes();
const std::vector<SongStep>& songSteps(SongScene scene);

// The songs by name for trying them out, each as its scene plays it, and "show" for every play
// of one cycle.
struct NamedSong {
  std::string_view name;
  std::string_view about;  // where the show plays it
};
std::span<const NamedSong> songNames();
std::optional<std::vector<SongStep>> songStepsByName(std::string_view name);

// Carries out the steps on the show state: the song of the scenes, without their pictures.
void RunSongSteps(ShowState& s, const std::vector<SongStep>& steps);

}  // namespace yulora

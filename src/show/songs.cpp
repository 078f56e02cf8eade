/*
 * Holds the text of the show's songs and the helpers that move it into the music state's numbered
 * slots. The texts are in PLAY notation, where O sets the octave, L the note length, T the tempo
 * and P a rest. Such settings last until changed, so a fragment often relies on what the one
 * before it left behind, and fragments should be played in slot order. Entry 0 of an array goes to
 * slot 1, entry 1 to slot 2, and so on.
 */
#include "show/songs.h"

#include <array>
#include <stdexcept>

#include "show/music_player.h"
#include "show/show_state.h"

namespace yulora {

namespace {

constexpr std::string_view kSnowVerse1 = "O3L8EL8FL4GL4GL4GL8AL8GL4FL2F";

// Slots 1 and 4 hold the same notes, but only slot 1 sets the tempo. Slots 3 and 6 begin alike and
// end differently.
constexpr std::array<std::string_view, 9> kSnow = {
    "MBT200O3L8GL8EL8FL4GL4G.L8GL8AL8BO4L4CL2C",
    kSnowVerse1,
    "L4EL4GL4CL4EL4DL2FO2L4BO3L1CP2.P8",
    "O3L8GL8EL8FL4GL4G.L8GL8AL8BO4L4CL2C",
    kSnowVerse1,
    "L4EL4GL4CL4EL4DL2FO2L4BO3L2C..P2O4L4C",
    "L4DL4CO3L4BO4L4CO3L4AL2AO4L4C",
    "L4DL4CO3L4BO4L4CO3L2A.O4L4DL4EL4DL4C#L4D",
    "O3L4BL4BL4BL8BO4L8CL4DL4CO3L4BL4AL4GP4",
};

constexpr std::string_view kGiftsTurn = "L8ABO4L4CO3F#AGP4";

// Slot 8 repeats the turn without its L8, since slot 7 already ends on that length. Slot 7 names
// no octave at its start and continues in the O3 left by slot 6.
constexpr std::array<std::string_view, 8> kGifts = {
    "MBT150O3L8DG.L16GL4GAL8B.L16BL4B.L8B", kGiftsTurn,
    "O3L8DG.L16GL4GAL8B.L16BL4B.L8B",       kGiftsTurn,
    "O4L8DDO3BO4L4E.L8DDCL4C.L8C",          "CO3AO4L4D.L8CCO3BL4BD",
    "L8G.L16GL4GAL8B.L16BL4B.L8B",          "ABO4L4CO3F#AGP4",
};

// Slot 1 has settings and no notes, so skipping it would leave the song at the previous tempo.
constexpr std::array<std::string_view, 11> kMouseSoldier = {
    "MBMST180",
    "O4L4GL16GL16GL8GL8EL8CO3L8AO4L8CL8EL8G",
    "P8L8EO4L2G.L16GL16GL8GL8EL8GL1GL16GL16G",
    "L8GL8EL8GL1G#.L8A5P4O3L8EP4L8F#P4L8G#P4",
    "L8AP4O2L8EP4L8F#P4L8G#P4O4L8EP4L8E....L16D",
    "L16EL8DL8CL8DL8EP8L8AL8E....L8C",
    "O3L4BO4L8CO3L4A.L2E..O4L8EP4L8E....L16DL16E",
    "L8DL8CL8DL8EP8L8FL8E....L16DL16EL8DL8CL8D",
    "L8EP8L8AL8G....L8FL4EL8DL8CL8DL8EL8CL8DL8E",
    "L8CL8DL8EO3L4BO4L8CO3L8AP8O4L16CL16CL8C",
    "L8CL8CL2C.",
};

constexpr std::string_view kX07CRun = "O4L8B-O5L8DL8CL16CO4L16BO5L8CL8CO4L8AL8G";
// Starts without an octave: it needs the O4 at the end of the run before it.
constexpr std::string_view kX07CLeap = "L8FL16AO5L16CO4L8GL16GO5L16CO4L8FL16FO5L16C";
constexpr std::string_view kX07CClimb = "O4L8EL16EO5L16CO4L8GL16GO5L16CO4L8AL16A";

// The run, leap and climb fill slots 2 to 4 and again 7 to 9; only the fragments around them
// differ.
constexpr std::array<std::string_view, 10> kX07C = {
    "MBT176O5L24CL24DL24EL8FL16FL16EL8FL8FL8DL8C",
    kX07CRun,
    kX07CLeap,
    kX07CClimb,
    "O5L16CO4L8FL16FO5L16CO4L8GL8FL8G",
    "O5L24CL24DL24EL8FL16FL16EL8FL8FL8DL8C",
    kX07CRun,
    kX07CLeap,
    kX07CClimb,
    "O5L16CO4L8GL16GO5L16CO4L8FL8DL8FP8",
};

constexpr std::string_view kX08CCall = "L64FG#L8BP16L64FG#L8BP16L64FG#L4B.";
constexpr std::string_view kX08CAnswer = "O3L8B.O4D.O3G.A.L2B.O4L8C.C.L4CL16C.L8C.";

// Slot 1 sets no octave, so its first notes sound in whichever one the music state holds at that
// point.
constexpr std::array<std::string_view, 9> kX08C = {
    "MBMST195L64FG#L8BP16L64FG#L8BP16L64FG#L4B.",
    kX08CCall,
    kX08CAnswer,
    "O3L8B.B.L16B.B.L8B.A.A.B.L4A.O4L8D.P8.",
    "O4L64FG#L8BP16L64FG#L8BP16L64FG#L4B.",
    kX08CCall,
    kX08CAnswer,
    "O3L8B.B.L16B.B.O4L8D.D.C.O3L8A.L4G.",
    "O4L64FG#L4B.L64FG#L4B.",
};

constexpr std::array<std::string_view, 11> kX09C = {
    "MBMST230O2L4B-O3L4GL8FL8FL4E-O2L4B-O3L4GL8FL8FL4E-",
    "O2L4B-O3L4A-L8A-L8A-L4GL4A-",
    "O2L12B-O3L12CL12DL4CO2L4B-",
    "O2L4B-O3L8A-L8A-L4GL8FL8F",
    "O2L4B-O3L4A-L4GL8FL8F",
    "O2L4B-O3L4B-L4B-L4AL4B-",
    "L12E-L12FL12GL4FL4E-",
    "O4L4CL4E-L4DL8C.L16CO3L4B-O4L4DL4CO3L8B-.L16B-",
    "L4A-L4A-O4L6CO3L6B-L6A-L4GL4E-L4DL4D-",
    "O4L4CL4E-L4DL8CL8CO3L4B-O4L4DL4CO3L4G",
    "L8B-L8B-L4A-L4GL4FL1E-",
};

}  // namespace

// The span points into constant arrays that last for the whole run, so callers may keep it.
std::span<const std::string_view> songTexts(Song song) {
  switch (song) {
    case Song::Snow:
      return kSnow;
    case Song::Gifts:
      return kGifts;
    case Song::MouseSoldier:
      return kMouseSoldier;
    case Song::X07C:
      return kX07C;
    case Song::X08C:
      return kX08C;
    case Song::X09C:
      return kX09C;
  }
  // Reached only by a value outside the enumeration; a new song needs its own case above.
  throw std::logic_error("unknown song");
}

void StoreSong(MusicState& music, Song song) {
  int slot = 1;
  // Storing Gifts over Snow fills slots 1 to 8 and leaves Snow's ninth fragment in slot 9.
  for (std::string_view text : songTexts(song)) music.SongFragments.at(slot++) = text;
}

std::string joinSlots(const MusicState& music, std::initializer_list<int> slots) {
  std::string joined;
  // A slot listed twice is added twice, and an emptied one adds nothing.
  for (int slot : slots) joined += music.SongFragments.at(slot);
  return joined;
}

void EmptySlots(MusicState& music, int first, int last) {
  // Both ends are included; when first is above last nothing is emptied.
  for (int slot = first; slot <= last; ++slot) music.SongFragments.at(slot).clear();
}

}  // namespace yulora

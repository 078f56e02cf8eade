#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "graphics/sprite_state.h"
#include "show/show_state.h"
#include "show/songs.h"

namespace yulora {

// The vocabulary of the scene scripts: each word works on the show state, handing the lower
// layers what they use. A word that hands its arguments to one routine has that routine's
// name (DrawSprite, PacedDelay, ZoomReveal, ...); the words that only answer a question are
// camelCase like every such function.

struct CoordinatePair {
  int x;    // pixel column
  int row;  // pixel row
};

// Loads a picture file of the current drive into the sprite buffer.
void LoadPicture(ShowState& s, const char* name, bool compressed);
// Fills SpriteTable entries 1 to k from the pairs; the pixel column becomes a byte column.
void FillSpriteTable(ShowState& s, std::span<const CoordinatePair> pairs);
// Draws sprite n at its table entry, as much of it as the options say.
void DrawSprite(ShowState& s, int n, const SpriteDrawState& options = {});
// Fills pixel columns x1..x2, rows y1..y2 with black.
void FillBlackBox(ShowState& s, int x1, int y1, int x2, int y2);
// Moves the snow one pass.
void AdvanceSnow(ShowState& s);
// Waits d delay units (DelayUnits), scaled by the measured correction.
void PacedDelay(ShowState& s, std::int16_t d);
// Width in bytes of sprite n of the loaded picture, from its block.
int spriteWidthBytes(const ShowState& s, int n);

// The effects, on sprite n at its table entry.
void ZoomReveal(ShowState& s, int n, int startCol, int startRow, int steps, bool snowOn);
void StaircaseWipe(ShowState& s, int n, int left, int top, int right, int pieceWidth,
                   int pieceRows);
void ClosingFrame(ShowState& s, int left, int top, int right, int bottom, int fillColour, int steps,
                  int animMode);

// The songs. Each of these is noted in the song record when one is kept, which is how the
// play order of every song is read from the scenes themselves.
// Stores a song's fragments in slots 1 to n; the other slots keep what they hold.
void StoreSong(ShowState& s, Song song);
// Plays the song slots joined into one string, in the mode the song set.
void PlaySlots(ShowState& s, std::initializer_list<int> slots);
// Empties slots first to last.
void EmptySlots(ShowState& s, int first, int last);
// Plays the finishing music ("MFP8"): waits until every note queued before it has sounded.
void FinishSong(ShowState& s);

// Marks a stretch of a scene (an effect, a sweep) for the pace report.
class PaceMark {
 public:
  PaceMark(ShowState& s, const char* what) : s_(s), what_(what), start_(s.machine.now()) {}
  ~PaceMark() {
    if (s_.scene.pace) s_.scene.pace->stretchDone(what_, start_, s_.machine.now());
  }
  PaceMark(const PaceMark&) = delete;
  PaceMark& operator=(const PaceMark&) = delete;

 private:
  ShowState& s_;
  const char* what_;
  MachineTicks start_;
};

inline std::int16_t& column(ShowState& s, int n) {
  return s.sprites.SpriteTable[n].column;
}
inline std::int16_t& row(ShowState& s, int n) {
  return s.sprites.SpriteTable[n].row;
}

}  // namespace yulora

#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "core/show_state.h"

namespace yulora {

// The vocabulary of the scene scripts.

struct CoordinatePair {
  int x;    // pixel column
  int row;  // pixel row
};

// Sets PictureName and CompressedFlag and loads the picture.
void loadPicture(ShowState& s, const char* name, bool compressed);
// Fills SpriteTable entries 1 to k from the pairs; the pixel column becomes a byte column.
void fillSpriteTable(ShowState& s, std::span<const CoordinatePair> pairs);
// Sets SpriteIndex and draws that sprite at its table entry.
void drawSprite(ShowState& s, int n);
// Fills pixel columns x1..x2, rows y1..y2 with black.
void blackBox(ShowState& s, int x1, int x2, int y1, int y2);
void snowStep(ShowState& s);
// Plays the song slots joined into one string, in the background mode the song set.
void play(ShowState& s, std::initializer_list<int> slots);
// Plays "MFP8": waits until the song has sounded.
void finishSong(ShowState& s);
void emptySlots(ShowState& s, int first, int last);
// Width in bytes of sprite n of the loaded picture, from its block.
int spriteWidthBytes(const ShowState& s, int n);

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

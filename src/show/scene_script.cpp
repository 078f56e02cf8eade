/*
 * Connects the scene scripts to the lower layers: each function takes the show state and passes on
 * the parts that a routine needs, usually one of the same name with other parameters. Table
 * entries are looked up here, so scripts name sprites by number. The song and delay functions also
 * report to the optional recorders in the scene state, and do so before they act.
 */
#include "show/scene_script.h"

#include "core/paced_delay.h"
#include "graphics/effects.h"
#include "graphics/picture_loader.h"
#include "graphics/snowfall.h"
#include "graphics/sprite_block.h"
#include "graphics/sprites.h"
#include "show/music_player.h"

namespace yulora {

namespace {

// Without a record the step is simply dropped, so callers need no check.
void record(ShowState& s, SongStep step) {
  if (s.scene.songRecord) s.scene.songRecord->push_back(std::move(step));
}

// "1+2+3": the slots a play joins, as the pace report names them.
std::string slotNames(std::initializer_list<int> slots) {
  std::string names;
  for (int slot : slots) names += (names.empty() ? "" : "+") + std::to_string(slot);
  return names;
}

}  // namespace

void LoadPicture(ShowState& s, const char* name, bool compressed) {
  LoadPicture(s.machine.files(), s.picture, name, compressed);
}

void FillSpriteTable(ShowState& s, std::span<const CoordinatePair> pairs) {
  // Entry 0 is left alone, because sprites count from 1. Entries past the last pair keep their old
  // values, and x / 4 rounds down: pixel 180 is byte column 45. There must be no more pairs than
  // table entries.
  int n = 1;
  for (const CoordinatePair& p : pairs) {
    s.sprites.SpriteTable[n].column = static_cast<std::int16_t>(p.x / 4);
    s.sprites.SpriteTable[n].row = static_cast<std::int16_t>(p.row);
    ++n;
  }
}

void DrawSprite(ShowState& s, int n, const SpriteDrawState& options) {
  // A number outside the table draws nothing and reports nothing.
  if (n < 1 || n > kSpriteTableEntries) return;
  DrawSprite(s.machine, s.picture, n, s.sprites.SpriteTable[n], options);
}

void FillBlackBox(ShowState& s, int x1, int y1, int x2, int y2) {
  s.machine.fillBox(x1, y1, x2, y2, 0);
}

void AdvanceSnow(ShowState& s) {
  AdvanceSnow(s.machine, s.snow, 1);
}

void PacedDelay(ShowState& s, std::int16_t d) {
  // The watcher gets the delay as the script gave it, before the correction is applied.
  if (s.scene.delays) s.scene.delays->delayStarts(d);
  PacedDelay(s.machine, d, s.DelayCorrection);
}

int spriteWidthBytes(const ShowState& s, int n) {
  // A sprite that is not found counts as 0 bytes wide.
  const auto block = findSprite(s.picture.SpriteBuffer, n);
  return block ? block->W : 0;
}

void ZoomReveal(ShowState& s, int n, int startCol, int startRow, int steps, bool snowOn) {
  if (n < 1 || n > kSpriteTableEntries) return;
  ZoomReveal(s.machine, s.snow, s.picture, n, s.sprites.SpriteTable[n], startCol, startRow, steps,
             snowOn);
}

void StaircaseWipe(ShowState& s, int n, int left, int top, int right, int pieceWidth,
                   int pieceRows) {
  StaircaseWipe(s.machine, s.picture, n, left, top, right, pieceWidth, pieceRows);
}

void ClosingFrame(ShowState& s, int left, int top, int right, int bottom, int fillColour, int steps,
                  int animMode) {
  ClosingFrame(s.machine, s.snow, s.picture, s.sprites, left, top, right, bottom, fillColour, steps,
               animMode);
}

void StoreSong(ShowState& s, Song song) {
  record(s, {SongStep::Kind::Store, song, {}});
  StoreSong(s.music, song);
}

void PlaySlots(ShowState& s, std::initializer_list<int> slots) {
  // Play, Empty and Finish steps carry Song::Snow whatever song is on; the song field has meaning
  // for Store steps.
  record(s, {SongStep::Kind::Play, Song::Snow, slots});
  if (s.scene.pace)
    s.scene.pace->songPlayed(s.machine.now(), s.machine.sound().endTime(), slotNames(slots));
  PlayMusic(s.machine, s.music, joinSlots(s.music, slots));
}

void EmptySlots(ShowState& s, int first, int last) {
  std::vector<int> slots;
  // If first is greater than last, the recorded list is empty.
  for (int slot = first; slot <= last; ++slot) slots.push_back(slot);
  record(s, {SongStep::Kind::Empty, Song::Snow, slots});
  EmptySlots(s.music, first, last);
}

void FinishSong(ShowState& s) {
  record(s, {SongStep::Kind::Finish, Song::Snow, {}});
  // Closes the song in the log before the wait, so the finishing music is not measured as a play.
  if (s.scene.pace) s.scene.pace->songFinished();
  PlayMusic(s.machine, s.music, kFinishingMusic);
}

}  // namespace yulora

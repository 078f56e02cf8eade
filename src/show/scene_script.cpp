#include "show/scene_script.h"

#include "graphics/picture_loader.h"
#include "graphics/snowfall.h"
#include "graphics/sprite_block.h"
#include "graphics/sprites.h"
#include "show/songs.h"

namespace yulora {

void loadPicture(ShowState& s, const char* name, bool compressed) {
  s.picture.PictureName = name;
  s.picture.CompressedFlag = compressed ? kTrue : kFalse;
  LoadPicture(s);
}

void fillSpriteTable(ShowState& s, std::span<const CoordinatePair> pairs) {
  int n = 1;
  for (const CoordinatePair& p : pairs) {
    s.sprites.SpriteTable[n].column = static_cast<std::int16_t>(p.x / 4);
    s.sprites.SpriteTable[n].row = static_cast<std::int16_t>(p.row);
    ++n;
  }
}

void drawSprite(ShowState& s, int n) {
  s.sprites.SpriteIndex = static_cast<std::int16_t>(n);
  DrawSprite(s);
}

void blackBox(ShowState& s, int x1, int x2, int y1, int y2) {
  s.machine.fillBox(x1, y1, x2, y2, 0);
}

void snowStep(ShowState& s) {
  AdvanceSnow(s, 1);
}

namespace {

std::string slotNames(std::initializer_list<int> slots) {
  std::string names;
  for (int slot : slots) names += (names.empty() ? "" : "+") + std::to_string(slot);
  return names;
}

}  // namespace

void play(ShowState& s, std::initializer_list<int> slots) {
  if (s.scene.pace)
    s.scene.pace->songPlayed(s.machine.now(), s.machine.sound().endTime(), slotNames(slots));
  PlaySlots(s, slots);
}

void finishSong(ShowState& s) {
  if (s.scene.pace) s.scene.pace->songFinished();
  FinishSong(s);
}

void emptySlots(ShowState& s, int first, int last) {
  EmptySlots(s.music, first, last);
}

int spriteWidthBytes(const ShowState& s, int n) {
  const auto block = findSprite(s.picture.SpriteBuffer, n);
  return block ? block->W : 0;
}

}  // namespace yulora

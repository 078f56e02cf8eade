#pragma once

#include <span>
#include <string>

#include "printing/card_desk.h"
#include "show/scene_script.h"
#include "show/show_state.h"

namespace yulora {

// The scene steps of the show, in show order. Each set-up stages the scene's picture (the
// picture loaded, the sprite table filled, the snow's area set) and stores its song.
void TitleScene(ShowState& s);
void SnowSceneSetUp(ShowState& s);
void SnowSceneAnimation(ShowState& s);
void GiftsSetUp(ShowState& s);
void GiftsAnimation(ShowState& s);
void MouseSoldierSetUp(ShowState& s);
void MouseSoldierAnimation(ShowState& s);
void ProcessionSetUp(ShowState& s);
void ProcessionAnimation(ShowState& s);
void QuietSceneSetUp(ShowState& s);
void QuietSceneAnimation(ShowState& s);
void SnowRepriseSetUp(ShowState& s);
void SnowRepriseAnimation(ShowState& s);
void MessageFinale(ShowState& s);

// The pictures as the scenes stage them, before anything of the scene is drawn.
void StageSnowScene(ShowState& s);
void StageGifts(ShowState& s);
void StageMouseSoldier(ShowState& s);
void StageProcession(ShowState& s);
void StageQuietScene(ShowState& s);
void StageSnowReprise(ShowState& s);

// What the card screens work with: the show's picture, sprite table and print choices, and
// its scenes' pictures and letters.
CardDesk cardDesk(ShowState& s);

// The snow scene's coordinate pairs, which the reprise reads again.
std::span<const CoordinatePair> snowScenePairs();

// Writes a line in the letter sprites, centred, letter tops at the given pixel row.
void DrawMessageLine(ShowState& s, const std::string& text, int row);

}  // namespace yulora

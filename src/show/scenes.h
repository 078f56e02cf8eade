#pragma once

#include <span>
#include <string>

#include "core/show_state.h"
#include "show/scene_script.h"

namespace yulora {

// The scene steps of the show, in show order.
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

// The snow scene's coordinate pairs, which the reprise reads again.
std::span<const CoordinatePair> snowScenePairs();

// Writes a line in the letter sprites, centred, letter tops at the given pixel row.
void DrawMessageLine(ShowState& s, const std::string& text, int row);

}  // namespace yulora

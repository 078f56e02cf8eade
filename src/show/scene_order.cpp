/*
 * Holds the show's running order as a table of function pointers, each set-up directly before its
 * animation.
 */
#include "show/scene_order.h"

#include "show/scenes.h"

namespace yulora {

// Built on the first call; the reference stays valid afterwards.
const std::array<ShowStep, kShowSteps>& showSteps() {
  static const std::array<ShowStep, kShowSteps> steps{
      TitleScene,           SnowSceneSetUp,    SnowSceneAnimation,    GiftsSetUp,
      GiftsAnimation,       MouseSoldierSetUp, MouseSoldierAnimation, ProcessionSetUp,
      ProcessionAnimation,  QuietSceneSetUp,   QuietSceneAnimation,   SnowRepriseSetUp,
      SnowRepriseAnimation, MessageFinale};
  return steps;
}

}  // namespace yulora

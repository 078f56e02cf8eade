#include "core/field_input.h"
#include "core/paced_delay.h"
#include "graphics/effects.h"
#include "graphics/sprites.h"
#include "greeting/greeting_menu.h"
#include "greeting/holiday_message.h"
#include "machine/program_exit.h"
#include "show/scene_script.h"
#include "show/scenes.h"

namespace yulora {

namespace {

constexpr CoordinatePair kFramePairs[] = {{0, 0}, {308, 11}, {0, 189}, {0, 11}};
constexpr CoordinatePair kTitlePairs[] = {{12, 11}, {55, 48}};

void drawFrame(ShowState& s) {
  loadPicture(s, "X01N.HSL", false);
  fillSpriteTable(s, kFramePairs);
  // The frame lies outside the picture window, so it is drawn without clipping.
  s.sprites.DrawState.NoClip = kTrue;
  for (int n = 1; n <= 4; ++n) drawSprite(s, n);
  s.sprites.DrawState.NoClip = kFalse;
}

}  // namespace

void TitleScene(ShowState& s) {
  for (;;) {
    drawFrame(s);
    if (s.ShowLoopFlag != kTrue) return;
    fillSpriteTable(s, kTitlePairs);
    loadPicture(s, "X02C.HSL", true);
    s.sprites.SpriteIndex = 1;
    {
      PaceMark mark(s, "zoom");
      ZoomReveal(s, 40, 100, 100, kFalse);
    }
    ResetDrawState(s);
    bool again = false;
    while (!again) {
      KeyboardFlush(s);
      s.machine.markScreen("key");
      const Key k = s.machine.waitKey("the title menu");
      if (k == "1") {
        EnterHolidayMessage(s);
        return;
      }
      if (k == "2") {
        GreetingMenu(s);
        again = true;
      } else if (k == "E" || k == "e") {
        throw ProgramExit{0, {}};
      }
    }
  }
}

}  // namespace yulora

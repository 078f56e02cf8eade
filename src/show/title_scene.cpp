/*
 * Draws the frame and, when the show repeats, reveals the title and waits at its menu. Key 1
 * returns to the show loop once the message is entered, key 2 stages the title again after the
 * card screens, and E leaves by an exception.
 */
#include "core/field_input.h"
#include "greeting/greeting_menu.h"
#include "greeting/holiday_message.h"
#include "show/scene_script.h"
#include "show/scenes.h"
#include "show/show_end.h"

namespace yulora {

namespace {

constexpr CoordinatePair kFramePairs[] = {{0, 0}, {308, 11}, {0, 189}, {0, 11}};
constexpr CoordinatePair kTitlePairs[] = {{12, 11}, {55, 48}};

void drawFrame(ShowState& s) {
  LoadPicture(s, "X01N.HSL", false);
  FillSpriteTable(s, kFramePairs);
  // The frame lies outside the picture window, so it is drawn without clipping.
  for (int n = 1; n <= 4; ++n) DrawSprite(s, n, {.NoClip = true});
}

}  // namespace

void TitleScene(ShowState& s) {
  for (;;) {
    drawFrame(s);
    if (!s.ShowLoopFlag) return;
    FillSpriteTable(s, kTitlePairs);
    LoadPicture(s, "X02C.HSL", true);
    {
      // Its destructor logs the stretch, so the braces keep the menu wait out of the zoom's time.
      PaceMark mark(s, "zoom");
      ZoomReveal(s, 1, 40, 100, 100, false);
    }
    bool again = false;
    while (!again) {
      KeyboardFlush(s.machine);
      s.machine.markScreen("key");
      const Key k = s.machine.waitKey("the title menu");
      if (k == "1") {
        EnterHolidayMessage(s.machine, s.MessageLines);
        return;
      }
      if (k == "2") {
        CardDesk desk = cardDesk(s);
        GreetingMenu(desk, s.MessageLines);
        // Ends only the key loop; the outer loop then loads and draws everything afresh.
        again = true;
      } else if (k == "E" || k == "e") {
        throw ExitChosen();
      }
    }
  }
}

}  // namespace yulora

/*
 * Builds a card desk from the show state; its callbacks capture that state by reference, so the
 * desk must not outlive it.
 */
#include "show/scenes.h"

namespace yulora {

CardDesk cardDesk(ShowState& s) {
  return CardDesk{
      s.machine,
      s.picture,
      s.sprites.SpriteTable,
      s.print,
      s.DelayCorrection,
      ShowArt{[&s] { StageMouseSoldier(s); }, [&s] { StageGifts(s); },
              [&s](const std::string& text, int row) { DrawMessageLine(s, text, row); }},
      Message::kLineLength};
}

}  // namespace yulora

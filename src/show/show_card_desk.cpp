#include "show/scenes.h"

namespace yulora {

CardDesk cardDesk(ShowState& s) {
  return CardDesk{
      s.machine,
      s.picture,
      s.sprites.SpriteTable,
      s.print,
      s.DelayCorrection,
      ShowArt{[&s] { stageMouseSoldier(s); }, [&s] { stageGifts(s); },
              [&s](const std::string& text, int row) { DrawMessageLine(s, text, row); }},
      Message::kLineLength};
}

}  // namespace yulora

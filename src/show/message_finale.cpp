#include "core/paced_delay.h"
#include "graphics/sprites.h"
#include "machine/code_page.h"
#include "show/scene_script.h"
#include "show/scenes.h"

namespace yulora {

namespace {

constexpr int kBlankSprite = 27;
constexpr int kApostropheSprite = 28;
constexpr int kDashSprite = 29;
constexpr int kFirstAccentedSprite = 30;  // then the accented letters in their table's order
static_assert(kFirstAccentedSprite - 1 + static_cast<int>(kMessageLetterCount) <=
              kSpriteTableEntries);

// The letter sprite for a character, or 0 for one outside the letters: the drawing then keeps
// the letter before it. A small accented letter is drawn as its capital.
int letterSpriteFor(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c == ' ') return kBlankSprite;
  if (c == '\'') return kApostropheSprite;
  if (c == '-') return kDashSprite;
  if (const MessageLetter* l = messageLetterFor(static_cast<unsigned char>(c)))
    return kFirstAccentedSprite + static_cast<int>(l - messageLetters().data());
  return 0;
}

}  // namespace

void DrawMessageLine(ShowState& s, const std::string& text, int row) {
  const int length = static_cast<int>(text.size());
  for (int k = 1; k <= length; ++k) {
    if (const int letter = letterSpriteFor(text[k - 1])) s.scene.LetterSprite = letter;
    const int letter = s.scene.LetterSprite;
    // Before any letter has been drawn there is none to repeat.
    if (letter == 0) continue;
    column(s, letter) = static_cast<std::int16_t>(34 - 3 * length + 6 * k);
    yulora::row(s, letter) = static_cast<std::int16_t>(row);
    DrawSprite(s, letter);
  }
}

void MessageFinale(ShowState& s) {
  LoadPicture(s, "X11C.HSL", true);
  EmptySlots(s, 8, 16);
  PlaySlots(s, {1, 2, 3});
  for (int k = 0; k < Message::kLines; ++k) DrawMessageLine(s, s.MessageLines[k], 85 + 30 * k);
  for (int i = 0; i < 10; ++i) PacedDelay(s, 30000);
  FinishSong(s);
}

}  // namespace yulora

#pragma once

#include "graphics/picture_state.h"
#include "graphics/snow_state.h"
#include "graphics/sprite_block.h"
#include "graphics/sprite_state.h"
#include "machine/machine.h"

namespace yulora {

// The nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
int Nearest(float v);

// A sprite with the place it is revealed at.
struct PlacedSprite {
  SpriteBlock block;
  int X = 0;  // byte column
  int Y = 0;  // row
};

// Opens sprite n of the picture outward from the cell (StartCol, StartRow) over Steps steps
// until it stands whole at its place; with SnowOn, snow falls inside the opening and at the
// end only the image's border is redrawn.
void ZoomReveal(Machine& machine, SnowState& snow, const PictureState& picture, int n,
                SpritePlace place, int StartCol, int StartRow, int Steps, bool SnowOn);

// Draws the part of the sprite's image that lies at the screen rectangle with its top-left
// byte column c and row r, w bytes by h rows, held inside the sprite's rectangle.
void DrawBand(Machine& m, const PlacedSprite& sp, int c, int r, int w, int h, bool vertical);

// Closes the picture window in from its four sides onto the box (pixels, inclusive), filling
// the closed part with FillColour, with the snow inside the opening and the animation of
// AnimMode (1: sprites AnimFrame + 1; 2: AnimSprite and 21 - AnimSprite, at their table
// places) playing.
void ClosingFrame(Machine& machine, SnowState& snow, const PictureState& picture,
                  SpriteState& sprites, int BoxLeft, int BoxTop, int BoxRight, int BoxBottom,
                  int FillColour, int Steps, int AnimMode);

// The top row of strip J (1-40) of a staircase wipe whose image starts at row WipeTop.
int wipeStripRow(int WipeTop, int J);

// Reveals sprite n of the picture from right to left in 40 strips that enter one after
// another from the bottom, the image standing at byte column WipeLeft div 4 and row WipeTop.
void StaircaseWipe(Machine& machine, const PictureState& picture, int n, int WipeLeft, int WipeTop,
                   int WipeRight, int PieceWidth, int PieceRows);

}  // namespace yulora

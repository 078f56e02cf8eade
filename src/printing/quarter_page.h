#pragma once

#include "printing/card_desk.h"

namespace yulora {

// The quarter-page card: the user picks one of four small graphics and types four lines;
// the graphic goes upside down and inverted into the top-left corner, the lines centred in
// the lower right. Sets PrintExit instead when the user leaves with "5".
void QuarterPageLayout(CardDesk& desk);

}  // namespace yulora

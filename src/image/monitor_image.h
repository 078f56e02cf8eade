#pragma once

#include "image/png_writer.h"
#include "machine/screen_memory.h"

namespace yulora {

// The screen as the old monitor showed it, 4:3 with square pixels: 640 x 480, each screen
// pixel two wide and two or three tall, none blended with its neighbours. What a picture
// shown outside the program (a mail's preview, a link's picture) is made of.
inline constexpr int kMonitorWidth = 640;
inline constexpr int kMonitorHeight = 480;

IndexedImage monitorImage(const ScreenMemory& screen);

}  // namespace yulora

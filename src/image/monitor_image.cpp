#include "image/monitor_image.h"

#include <cstring>

namespace yulora {

IndexedImage monitorImage(const ScreenMemory& screen) {
  IndexedImage image{kMonitorWidth, kMonitorHeight,
                     std::vector<std::uint8_t>(kMonitorWidth * kMonitorHeight)};
  for (int y = 0; y < kMonitorHeight; ++y) {
    // 200 rows in 480: each screen row on the picture rows that fall within it.
    const int row = y * kScreenHeight / kMonitorHeight;
    std::uint8_t* out = image.pixels.data() + y * kMonitorWidth;
    if (y > 0 && row == (y - 1) * kScreenHeight / kMonitorHeight) {
      std::memcpy(out, out - kMonitorWidth, kMonitorWidth);
      continue;
    }
    for (int x = 0; x < kScreenWidth; ++x)
      out[2 * x] = out[2 * x + 1] = static_cast<std::uint8_t>(screen.pixel(x, row));
  }
  return image;
}

}  // namespace yulora

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/real_time/delayed_picture.h"
#include "host/window/picture_fit.h"
#include "machine/palette.h"
#include "machine/screen_memory.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_PixelFormat;

namespace yulora {

// The window and the picture in it: the screen scaled up with crisp pixels at the monitor's
// 4:3, black bars beside it. It draws only when its picture changes or the window asks.
class SdlWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts SDL's video and events. Throws NoDisplay when there is no display, with the hints
  // for a run without one (`command` is how the user types this program).
  SdlWindow(int scale, bool fullscreen, const std::string& command, std::FILE* log);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows the picture unless it is the one shown and nothing asked for a redraw; nothing
  // keeps what the window shows.
  void show(const DelayedPicture::Picture* picture);
  // The window was uncovered, resized or lost its textures: the next show draws.
  void mustRedraw() { mustRedraw_ = true; }
  void toggleFullscreen();
  // How many pictures went up.
  long pictures() const { return pictures_; }
  // When the first picture went up; the epoch while none has.
  Clock::time_point firstPicture() const { return firstPicture_; }

 private:
  void draw();
  // Remakes the picture's texture and fit when the picture is to be another size.
  void fitPicture(int width, int height);

  std::FILE* log_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_PixelFormat* pictureFormat_ = nullptr;  // the window's own, or one it converts from
  SDL_Texture* pictureTexture_ = nullptr;     // the picture at the size it is shown
  PictureFit fit_;
  bool mustRedraw_ = true;
  long pictures_ = 0;  // how many pictures went up
  std::array<std::uint8_t, kScreenBytes> shown_{};
  Palette shownPalette_{};
  Clock::time_point firstPicture_{};
};

}  // namespace yulora

#include "host/window/sdl_window.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "host/window/quiet_stderr.h"
#include "host/real_time/wall_seconds.h"
#include "host/window/window_ends.h"

namespace yulora {

namespace {

// Whether the renderer's graphics library draws on the processor (a virtual display, or no
// graphics driver): its name says so.
bool drawsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string drawer(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (drawer.find(software) != std::string::npos) return true;
  return false;
}

// The window's own pixels when the renderer takes them as they are and they are four bytes of
// a byte a channel, as the picture is made; otherwise a format the renderer converts from.
Uint32 pictureFormatFor(SDL_Window* window, SDL_Renderer* renderer) {
  const Uint32 own = SDL_GetWindowPixelFormat(window);
  SDL_RendererInfo info{};
  bool taken = false;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      taken = taken || info.texture_formats[i] == own;
  const bool byteChannels = SDL_BYTESPERPIXEL(own) == 4 && SDL_BITSPERPIXEL(own) >= 24 &&
                            SDL_ISPIXELFORMAT_PACKED(own) &&
                            SDL_PIXELLAYOUT(own) == SDL_PACKEDLAYOUT_8888;
  return taken && byteChannels ? own : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

}  // namespace

SdlWindow::SdlWindow(int scale, bool fullscreen, const std::string& command, std::FILE* log)
    : log_(log) {
  const std::string& y = command;
  const std::string advice =
      "; without a window, play a scripted pass headless and keep its sound, such as: " + y +
      " --headless --keys '1MERRY\\rCHRISTMAS\\rTO ALL\\rE' --wav show.wav; or make the "
      "greeting a video (" + y + " record greeting.mp4 --message 'MERRY/CHRISTMAS/TO ALL') or a "
      "web page that plays in any browser (" + y + " create-disk --web greeting.html)";
  int started = 0;
  {
    // The display libraries complain on standard error before SDL gives up; our line says it.
    QuietStderr quiet;
    started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (started != 0) throw NoDisplay(std::string("no display (") + SDL_GetError() + ")" + advice);
  // SDL falls back to drivers that show nothing; unless asked for by name they mean no display.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    throw NoDisplay("no display" + advice);
  }
  const int w = 320 * scale, h = 240 * scale;
  window_ = SDL_CreateWindow(
      "Yulora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
      SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  // Without a graphics device the graphics library would draw on the processor, and only
  // starting it takes a second on a busy computer: the window's own blits go first.
  std::error_code noDevice;
  if (window_ && !std::filesystem::exists("/dev/dri", noDevice)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ && drawsOnTheProcessor(renderer_)) {
    // A graphics library that draws on the processor costs several times what the window's
    // own blits do, for the same crisp picture.
    SDL_DestroyRenderer(renderer_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!window_ || !renderer_) {
    std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw NoDisplay("no display (" + why + ")" + advice);
  }
  pictureFormat_ = SDL_AllocFormat(pictureFormatFor(window_, renderer_));
  SDL_StartTextInput();
  // The window shows the machine's dark screen from the moment it opens.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  if (log_) std::fprintf(log_, "window open at %.6f s\n", secondsNow());
}

SdlWindow::~SdlWindow() {
  if (pictureTexture_) SDL_DestroyTexture(pictureTexture_);
  if (pictureFormat_) SDL_FreeFormat(pictureFormat_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::show(const DelayedPicture::Picture* picture) {
  if (picture && (picture->screen != shown_ || picture->palette != shownPalette_)) {
    shown_ = picture->screen;
    shownPalette_ = picture->palette;
  } else if (!mustRedraw_) {
    // Nothing new to show: the window keeps its picture and the process keeps its sleep.
    return;
  }
  mustRedraw_ = false;
  draw();
  if (firstPicture_ == Clock::time_point{}) {
    firstPicture_ = Clock::now();
    // On the system's monotonic clock, which every process shares: a benchmark that started
    // the program can tell how long the picture took.
    if (log_) {
      std::fprintf(log_, "first picture at %.6f s\n", secondsAt(firstPicture_));
      std::fflush(log_);  // whoever watches the run sees it as it happens
    }
  }
}

void SdlWindow::draw() {
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ww, &wh);
  int dw = ww, dh = ww * 3 / 4;
  if (dh > wh) {
    dh = wh;
    dw = wh * 4 / 3;
  }
  if (dw < 1 || dh < 1) return;
  const SDL_Rect dest{(ww - dw) / 2, (wh - dh) / 2, dw, dh};
  fitPicture(dw, dh);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(pictureTexture_, nullptr, &pixels, &pitch) == 0) {
    PictureFit::Colours colours{};
    for (int i = 0; i < 4; ++i)
      colours[i] = SDL_MapRGB(pictureFormat_, shownPalette_[i][0], shownPalette_[i][1],
                              shownPalette_[i][2]);
    fit_.draw(shown_, colours, static_cast<std::uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(pictureTexture_);
  }
  // Only the bars beside the picture are cleared; the picture covers the rest.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  const SDL_Rect bars[] = {{0, 0, ww, dest.y},
                           {0, dest.y + dh, ww, wh - dest.y - dh},
                           {0, dest.y, dest.x, dh},
                           {dest.x + dw, dest.y, ww - dest.x - dw, dh}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  SDL_RenderCopy(renderer_, pictureTexture_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
  ++pictures_;
}

void SdlWindow::fitPicture(int width, int height) {
  if (pictureTexture_ && fit_.width() == width && fit_.height() == height) return;
  if (pictureTexture_) SDL_DestroyTexture(pictureTexture_);
  // The picture is made at its final size in the window's own pixels, so that showing it is
  // one plain copy.
  pictureTexture_ = SDL_CreateTexture(renderer_, pictureFormat_->format,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
  SDL_SetTextureBlendMode(pictureTexture_, SDL_BLENDMODE_NONE);
  fit_ = PictureFit(width, height);
}

void SdlWindow::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace yulora

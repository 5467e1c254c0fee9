#include "Engine/Sdl/SdlContext.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine::sdl {

std::unique_ptr<SdlContext> SdlContext::Open(std::string& error) {
#ifdef __GLIBC__
  // Pictures are decoded, scaled and let go in buffers of megabytes. Left to itself the C
  // library soon serves such buffers from its heap, which keeps their pages after they are
  // freed; mapped on their own they go back to the system the moment they are freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // Touches arrive as touch events; the mouse events SDL would make of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Pictures are scaled once into a cache; what the renderer still scales (flips) is smoothed.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  if (TTF_Init() != 0) {
    error = std::string("text rendering: ") + TTF_GetError();
    SDL_Quit();
    return nullptr;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    error = std::string("PNG images: ") + IMG_GetError();
    TTF_Quit();
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<SdlContext>(OpenedToken{});
}

SdlContext::~SdlContext() {
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
}

std::string SdlContext::videoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

bool SdlContext::visible() const {
  const std::string driver = videoDriver();
  return driver != "offscreen" && driver != "dummy";
}

}  // namespace engine::sdl

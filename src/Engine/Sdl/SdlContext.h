#pragma once
// The SDL libraries for the life of a window backend: video and events, SDL_ttf and SDL_image.
// Open fails with a reason when there is no display to open a window on.
#include <memory>
#include <string>

namespace engine::sdl {

class SdlContext {
  struct OpenedToken {};

 public:
  explicit SdlContext(OpenedToken) {}
  // The context, or null with `error` saying why (no display, no video driver).
  static std::unique_ptr<SdlContext> Open(std::string& error);
  SdlContext(const SdlContext&) = delete;
  SdlContext& operator=(const SdlContext&) = delete;
  ~SdlContext();

  // The video driver in use ("x11", "wayland", "offscreen").
  std::string videoDriver() const;
  // Whether windows open where a person sees them: SDL falls back to its offscreen and dummy
  // drivers when there is no display, which only tests and screenshots ask for.
  bool visible() const;
};

}  // namespace engine::sdl

#pragma once
// The game's window and its SDL renderer: resizable, landscape 1280x720 points to start with,
// at the display's full pixel density, drawn with the graphics card when there is one and vsync
// on, or with the software renderer.
#include <memory>
#include <string>

#include <SDL.h>

#include "Engine/Sdl/SdlHandles.h"

namespace engine::sdl {

struct WindowOptions {
  std::string title = "Pairly";
  int width = 1280;
  int height = 720;
  bool software = false;  // the software renderer (offscreen runs, benchmarks, screenshots)
  bool hidden = false;
};

class SdlWindow {
  struct OpenedToken {};

 public:
  SdlWindow(OpenedToken, WindowHandle window, RendererHandle renderer);
  // The window, or null with `error` saying why.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);

  SDL_Window* window() const { return m_window.get(); }
  SDL_Renderer* renderer() const { return m_renderer.get(); }
  std::string rendererName() const;
  // Window coordinates (mouse events) to output pixels (what the renderer draws on).
  float PixelsPerPoint() const;
  // The window's icon from a picture file.
  void SetIcon(const std::string& file);

 private:
  WindowHandle m_window;
  RendererHandle m_renderer;
};

}  // namespace engine::sdl

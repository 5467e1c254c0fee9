#include "Engine/Sdl/SdlWindow.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::sdl {
namespace {

// Whether this machine has a graphics card to draw with. Without one, the accelerated renderer
// is a GL stack that draws on the processor (llvmpipe): several times slower and a hundred
// megabytes heavier than SDL's own software renderer, which copies pre-scaled pictures fast.
// A renderer asked for by name (SDL_RENDER_DRIVER) is tried as asked.
bool HasGraphicsCard() {
#ifdef __linux__
  if (std::getenv("SDL_RENDER_DRIVER") != nullptr) return true;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", error);
#else
  return true;
#endif
}

}  // namespace

SdlWindow::SdlWindow(OpenedToken, WindowHandle window, RendererHandle renderer)
    : m_window(std::move(window)), m_renderer(std::move(renderer)) {}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
  // Drawn in software, the frame goes straight to the window, not through a GL texture (the
  // offscreen driver would load a whole GL stack for nothing).
  const bool software = options.software || !HasGraphicsCard();
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // On a high-density display the renderer's output has more pixels than the window has
  // points: everything is drawn at the output's size, so it stays sharp.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  WindowHandle window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height, flags));
  if (!window) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window.get(), 640, 360);
  RendererHandle renderer;
  if (!software) {
    renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  }
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlWindow>(OpenedToken{}, std::move(window), std::move(renderer));
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(m_renderer.get(), &info) == 0 && info.name != nullptr ? info.name : "";
}

float SdlWindow::PixelsPerPoint() const {
  int points = 0;
  int pixels = 0;
  SDL_GetWindowSize(m_window.get(), &points, nullptr);
  SDL_GetRendererOutputSize(m_renderer.get(), &pixels, nullptr);
  return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

void SdlWindow::SetIcon(const std::string& file) {
  SurfaceHandle icon(IMG_Load(file.c_str()));
  if (icon) SDL_SetWindowIcon(m_window.get(), icon.get());
}

}  // namespace engine::sdl

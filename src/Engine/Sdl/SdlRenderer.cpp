#include "Engine/Sdl/SdlRenderer.h"

#include <utility>

#include "Engine/Sdl/DrawListPlayer.h"

namespace engine::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : m_renderer(renderer),
      m_shapes(renderer, m_recording),
      m_images(renderer),
      m_texts(renderer),
      m_scene(m_recording, m_shapes, m_pictures, m_textSource) {}

CanvasView SdlRenderer::CurrentView() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(m_renderer, &width, &height);
  return CanvasView::Fit(width, height);
}

void SdlRenderer::Render(const World& world) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(m_renderer, &width, &height);
  m_scene.Record(world, width, height, clock ? clock() : Engine::Current().time());
  Show(width, height);
  m_images.EndFrame();
  m_texts.EndFrame();
  m_shapes.EndFrame();
  m_scene.EndFrame();
}

void SdlRenderer::Show(int width, int height) {
  // Someone reading the frame's pixels needs it drawn, even when it is the same as the last.
  const bool same = m_recording == m_shown && width == m_shownWidth && height == m_shownHeight;
  if (same && !m_mustDraw && beforePresent == nullptr) return;
  Play(m_recording, m_renderer);
  if (beforePresent) beforePresent();
  SDL_RenderPresent(m_renderer);
  std::swap(m_recording, m_shown);
  m_shownWidth = width;
  m_shownHeight = height;
  m_mustDraw = false;
  ++m_presentCount;
}

}  // namespace engine::sdl

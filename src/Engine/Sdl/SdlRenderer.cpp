/*
 * Turns the element tree into a recorded list of draw calls and plays it to SDL when it differs
 * from the one on screen. Render walks the tree twice: FindLastCover numbers the shown elements
 * and finds the last that hides the canvas, then DrawElement counts them again and paints from
 * that number on. Show compares and presents, and the caches close the frame last.
 */
#include "Engine/Sdl/SdlRenderer.h"

#include <algorithm>
#include <utility>

#include "Engine/Sdl/Palette.h"

namespace engine::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : m_renderer(renderer),
      m_shapes(renderer, m_recording),
      m_images(renderer),
      m_texts(renderer),
      m_painter(m_recording, m_shapes, m_images, m_texts, m_flips) {}

CanvasView SdlRenderer::CurrentView() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(m_renderer, &width, &height);
  return CanvasView::Fit(width, height);
}

void SdlRenderer::Render(const World& world) {
  m_view = CurrentView();
  m_painter.Begin(m_view, clock ? clock() : Engine::Current().time());
  m_recording.Reset();
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(m_renderer, &width, &height);
  if (m_view.area().w != width || m_view.area().h != height) {
    // Only the letter-box bars need clearing; the canvas is drawn over entirely.
    m_recording.Clear(palette::Bars);
  }
  int order = 0;
  // Numbers start at 0 and run on from root to root, so -1 means that no cover was found:
  // DrawElement then paints each shown element, over a ground filled first.
  m_firstSeen = -1;
  for (const auto& root : world.roots()) m_firstSeen = std::max(m_firstSeen, FindLastCover(*root, order, false));
  // The canvas area is the bottom of the clip stack; PopClip reads back() after popping, so this
  // entry must stay until the walk ends.
  m_clips.assign(1, m_view.area());
  m_recording.SetClip(&m_clips.back());
  if (m_firstSeen < 0) m_shapes.FillRect(m_view.area(), palette::Ground);
  m_order = 0;
  for (const auto& root : world.roots()) DrawElement(*root, DrawStyle{});
  m_recording.SetClip(nullptr);
  Show(width, height);
  // ShapePainter and TextCache may destroy textures in EndFrame, so these calls wait until Show
  // has played the list that copies from them.
  m_images.EndFrame();
  m_texts.EndFrame();
  m_shapes.EndFrame();
  m_painter.EndFrame();
  m_flips.EndFrame();
}

void SdlRenderer::Show(int width, int height) {
  // Someone reading the frame's pixels needs it drawn, even when it is the same as the last.
  const bool same = m_recording == m_shown && width == m_shownWidth && height == m_shownHeight;
  if (same && !m_mustDraw && beforePresent == nullptr) return;
  m_recording.Play(m_renderer);
  if (beforePresent) beforePresent();
  SDL_RenderPresent(m_renderer);
  std::swap(m_recording, m_shown);
  m_shownWidth = width;
  m_shownHeight = height;
  m_mustDraw = false;
  ++m_presentCount;
}

void SdlRenderer::DrawElement(const Element& element, DrawStyle style) {
  if (!element.activeSelf() || element.destroyRequested()) return;
  const ElementParts parts = ElementParts::Of(element);
  SDL_Rect rect = m_view.ToPixels(element.WorldRect());
  rect.y += style.shiftY;
  const bool pressed = m_pointerOver && m_pressed.get() == &element;
  // The count rises even for elements that are not painted, and both walks skip the same ones; a
  // difference would shift the numbers and hide the wrong elements.
  const bool seen = m_order++ >= m_firstSeen;
  const DrawStyle inherited = seen ? m_painter.Paint(element, parts, rect, style, pressed, m_editing.get() == &element) : style;

  const bool clips = parts.scroll != nullptr;
  if (clips) PushClip(rect);
  // A toggle's "checkmark" shows only while the toggle is on.
  const bool hideCheckmark = parts.toggle != nullptr && !parts.toggle->isOn();
  for (const auto& child : element.children()) {
    if (hideCheckmark && child->name() == "checkmark") continue;
    DrawElement(*child, inherited);
  }
  if (clips) PopClip();
}

int SdlRenderer::FindLastCover(const Element& element, int& order, bool clipped) {
  if (!element.activeSelf() || element.destroyRequested()) return -1;
  const int mine = order++;
  int last = -1;
  const ElementParts parts = ElementParts::Of(element);
  const Image* image = parts.image;
  // Scrolled content, controls, see-through colours, part-filled images and rounded corners may
  // leave some canvas showing, so none counts as a cover.
  if (!clipped && image != nullptr && parts.button == nullptr && parts.toggle == nullptr && image->color.a == 255 &&
      image->fillAmount >= 1 && (image->path.empty() ? image->cornerRadius <= 0 : m_images.IsOpaque(image->path))) {
    const SDL_Rect rect = m_view.ToPixels(element.WorldRect());
    const SDL_Rect area = m_view.area();
    // With the area at 0,0 sized 1280x720, a rectangle at -1,0 sized 1282x720 covers it, since its
    // right edge is 1281.
    if (rect.x <= area.x && rect.y <= area.y && rect.x + rect.w >= area.x + area.w && rect.y + rect.h >= area.y + area.h) last = mine;
  }
  const bool hideCheckmark = parts.toggle != nullptr && !parts.toggle->isOn();
  for (const auto& child : element.children()) {
    if (hideCheckmark && child->name() == "checkmark") continue;
    last = std::max(last, FindLastCover(*child, order, clipped || parts.scroll != nullptr));
  }
  return last;
}

void SdlRenderer::PushClip(const SDL_Rect& rect) {
  SDL_Rect clip{};
  // Without an overlap an empty clip is still pushed, so that DrawElement's PopClip has its match.
  if (!SDL_IntersectRect(&m_clips.back(), &rect, &clip)) clip = SDL_Rect{rect.x, rect.y, 0, 0};
  m_clips.push_back(clip);
  m_recording.SetClip(&m_clips.back());
}

void SdlRenderer::PopClip() {
  m_clips.pop_back();
  m_recording.SetClip(&m_clips.back());
}

}  // namespace engine::sdl

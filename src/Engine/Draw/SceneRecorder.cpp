#include "Engine/Draw/SceneRecorder.h"

#include <algorithm>

#include "Engine/Draw/Palette.h"

namespace engine::draw {

SceneRecorder::SceneRecorder(DrawList& list, Shapes& shapes, Pictures& pictures, Texts& texts)
    : m_list(list), m_shapes(shapes), m_pictures(pictures), m_painter(list, shapes, pictures, texts, m_flips) {}

void SceneRecorder::Record(const World& world, int width, int height, double now) {
  m_view = CanvasView::Fit(width, height);
  m_painter.Begin(m_view, now);
  m_list.Reset();
  if (m_view.area().w != width || m_view.area().h != height) {
    // Only the letter-box bars need clearing; the canvas is drawn over entirely.
    m_list.Clear(palette::Bars);
  }
  int order = 0;
  m_firstSeen = -1;
  for (const auto& root : world.roots()) m_firstSeen = std::max(m_firstSeen, FindLastCover(*root, order, false));
  m_clips.assign(1, m_view.area());
  m_list.SetClip(&m_clips.back());
  if (m_firstSeen < 0) m_shapes.FillRect(m_view.area(), palette::Ground);
  m_order = 0;
  for (const auto& root : world.roots()) DrawElement(*root, DrawStyle{});
  m_list.SetClip(nullptr);
}

void SceneRecorder::EndFrame() {
  m_painter.EndFrame();
  m_flips.EndFrame();
}

void SceneRecorder::DrawElement(const Element& element, DrawStyle style) {
  if (!element.activeSelf() || element.destroyRequested()) return;
  const ElementParts parts = ElementParts::Of(element);
  PixelRect rect = m_view.ToPixels(element.WorldRect());
  rect.y += style.shiftY;
  const bool pressed = m_pointerOver && m_pressed.get() == &element;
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

int SceneRecorder::FindLastCover(const Element& element, int& order, bool clipped) {
  if (!element.activeSelf() || element.destroyRequested()) return -1;
  const int mine = order++;
  int last = -1;
  const ElementParts parts = ElementParts::Of(element);
  const Image* image = parts.image;
  if (!clipped && image != nullptr && parts.button == nullptr && parts.toggle == nullptr && image->color.a == 255 &&
      image->fillAmount >= 1 && (image->path.empty() ? image->cornerRadius <= 0 : m_pictures.IsOpaque(image->path))) {
    const PixelRect rect = m_view.ToPixels(element.WorldRect());
    const PixelRect area = m_view.area();
    if (rect.x <= area.x && rect.y <= area.y && rect.x + rect.w >= area.x + area.w && rect.y + rect.h >= area.y + area.h) last = mine;
  }
  const bool hideCheckmark = parts.toggle != nullptr && !parts.toggle->isOn();
  for (const auto& child : element.children()) {
    if (hideCheckmark && child->name() == "checkmark") continue;
    last = std::max(last, FindLastCover(*child, order, clipped || parts.scroll != nullptr));
  }
  return last;
}

void SceneRecorder::PushClip(const PixelRect& rect) {
  PixelRect clip{};
  if (!Intersect(m_clips.back(), rect, clip)) clip = PixelRect{rect.x, rect.y, 0, 0};
  m_clips.push_back(clip);
  m_list.SetClip(&m_clips.back());
}

void SceneRecorder::PopClip() {
  m_clips.pop_back();
  m_list.SetClip(&m_clips.back());
}

}  // namespace engine::draw

#pragma once
// Records what the shown element tree looks like into a draw list, for any backend: walks it
// in order (parents under their children, later siblings over earlier ones), letter-boxes the
// 1280x720 canvas into the output, clips scroll lists to their area, and skips what an opaque
// element covering the whole canvas hides.
#include <vector>

#include "Engine/Core/Ref.h"
#include "Engine/Draw/CanvasView.h"
#include "Engine/Draw/DrawList.h"
#include "Engine/Draw/ElementPainter.h"
#include "Engine/Draw/ImageFlips.h"
#include "Engine/Scene/World.h"

namespace engine::draw {

class SceneRecorder {
 public:
  // Records into `list`, which `shapes` records into too.
  SceneRecorder(DrawList& list, Shapes& shapes, Pictures& pictures, Texts& texts);

  // The frame of `world` in an output of `width` x `height` pixels, at `now` seconds.
  void Record(const World& world, int width, int height, double now);
  // Forgets what the frame recorded last no longer shows.
  void EndFrame();

  // The control held down by the pointer (drawn pressed while the pointer stays on it).
  void SetPressed(const Element* element, bool pointerOver) {
    m_pressed = element;
    m_pointerOver = pointerOver;
  }
  // The input field being typed into (it shows the caret).
  void SetEditing(const Element* element) { m_editing = element; }
  const CanvasView& view() const { return m_view; }
  const ImageFlips& flips() const { return m_flips; }
  // When the last frame's picture changes by itself, in the recorder's seconds; +infinity when
  // it stands still.
  double nextChange() const { return m_painter.nextChange(); }

 private:
  void DrawElement(const Element& element, DrawStyle style);
  // The last element, in drawing order, that covers the whole canvas with opaque pixels: what
  // is drawn before it cannot be seen, so it is not drawn.
  int FindLastCover(const Element& element, int& order, bool clipped);
  void PushClip(const PixelRect& rect);
  void PopClip();

  DrawList& m_list;
  Shapes& m_shapes;
  Pictures& m_pictures;
  ImageFlips m_flips;
  ElementPainter m_painter;
  CanvasView m_view;
  std::vector<PixelRect> m_clips;
  Ref<const Element> m_pressed;
  Ref<const Element> m_editing;
  bool m_pointerOver = false;
  int m_order = 0;
  int m_firstSeen = 0;
};

}  // namespace engine::draw

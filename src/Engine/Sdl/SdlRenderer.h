#pragma once
// The engine's renderer on an SDL renderer: walks the shown element tree in order (parents
// under their children, later siblings over earlier ones), letter-boxes the 1280x720 canvas
// into the output, clips scroll lists to their area, and presents the frame. A frame that would
// draw exactly what is on screen already is not drawn again.
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>

#include "Engine/Core/Ref.h"
#include "Engine/Engine.h"
#include "Engine/Sdl/CanvasView.h"
#include "Engine/Sdl/DrawList.h"
#include "Engine/Sdl/ElementPainter.h"
#include "Engine/Sdl/ImageCache.h"
#include "Engine/Sdl/ImageFlips.h"
#include "Engine/Sdl/ShapePainter.h"
#include "Engine/Sdl/TextCache.h"

namespace engine::sdl {

class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);

  void Render(const World& world) override;

  // Seconds for the animations and the caret's blink (the engine's time by default).
  std::function<double()> clock;
  // Runs after the frame is drawn and before it is shown: the moment to read its pixels.
  std::function<void()> beforePresent;

  // The control held down by the pointer (drawn pressed while the pointer stays on it).
  void SetPressed(const Element* element, bool pointerOver) {
    m_pressed = element;
    m_pointerOver = pointerOver;
  }
  // The input field being typed into (it shows the caret).
  void SetEditing(const Element* element) { m_editing = element; }
  const CanvasView& view() const { return m_view; }
  // The turns and cues on screen: whether any is still moving.
  const ImageFlips& flips() const { return m_flips; }

  // The next frame is drawn whatever it shows (the window was exposed or resized).
  void Invalidate() { m_mustDraw = true; }
  // How many frames have been drawn and presented.
  std::uint64_t presentCount() const { return m_presentCount; }
  // When the last frame's picture changes by itself (a card turning, a bar gliding, the caret
  // blinking), in the renderer's seconds; +infinity when it stands still.
  double nextChange() const { return m_painter.nextChange(); }
  // The view for the renderer's output as it is now (the window may have been resized).
  CanvasView CurrentView() const;

 private:
  void Show(int width, int height);
  void DrawElement(const Element& element, DrawStyle style);
  // The last element, in drawing order, that covers the whole canvas with opaque pixels: what
  // is drawn before it cannot be seen, so it is not drawn.
  int FindLastCover(const Element& element, int& order, bool clipped);
  void PushClip(const SDL_Rect& rect);
  void PopClip();

  SDL_Renderer* m_renderer;
  DrawList m_recording;  // this frame's
  DrawList m_shown;      // the frame on screen
  int m_shownWidth = 0;
  int m_shownHeight = 0;
  bool m_mustDraw = true;
  std::uint64_t m_presentCount = 0;
  ShapePainter m_shapes;
  ImageCache m_images;
  TextCache m_texts;
  ImageFlips m_flips;
  ElementPainter m_painter;
  CanvasView m_view;
  std::vector<SDL_Rect> m_clips;
  Ref<const Element> m_pressed;
  Ref<const Element> m_editing;
  bool m_pointerOver = false;
  int m_order = 0;
  int m_firstSeen = 0;
};

}  // namespace engine::sdl

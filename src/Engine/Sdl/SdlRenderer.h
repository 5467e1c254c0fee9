#pragma once
// The engine's renderer on an SDL renderer: records the shown element tree (Engine/Draw, as
// every backend does), plays it with SDL's renderer and presents the frame. A frame that would
// draw exactly what is on screen already is not drawn again.
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>

#include "Engine/Core/Ref.h"
#include "Engine/Engine.h"
#include "Engine/Draw/DrawList.h"
#include "Engine/Draw/SceneRecorder.h"
#include "Engine/Sdl/CanvasView.h"
#include "Engine/Sdl/ImageCache.h"
#include "Engine/Sdl/ImageFlips.h"
#include "Engine/Sdl/PaintSources.h"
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
  void SetPressed(const Element* element, bool pointerOver) { m_scene.SetPressed(element, pointerOver); }
  // The input field being typed into (it shows the caret).
  void SetEditing(const Element* element) { m_scene.SetEditing(element); }
  const CanvasView& view() const { return m_scene.view(); }
  // The turns and cues on screen: whether any is still moving.
  const ImageFlips& flips() const { return m_scene.flips(); }

  // The next frame is drawn whatever it shows (the window was exposed or resized).
  void Invalidate() { m_mustDraw = true; }
  // How many frames have been drawn and presented.
  std::uint64_t presentCount() const { return m_presentCount; }
  // When the last frame's picture changes by itself (a card turning, a bar gliding, the caret
  // blinking), in the renderer's seconds; +infinity when it stands still.
  double nextChange() const { return m_scene.nextChange(); }
  // The view for the renderer's output as it is now (the window may have been resized).
  CanvasView CurrentView() const;

 private:
  void Show(int width, int height);

  SDL_Renderer* m_renderer;
  draw::DrawList m_recording;  // this frame's
  draw::DrawList m_shown;      // the frame on screen
  int m_shownWidth = 0;
  int m_shownHeight = 0;
  bool m_mustDraw = true;
  std::uint64_t m_presentCount = 0;
  ShapePainter m_shapes;
  ImageCache m_images;
  TextCache m_texts;
  CachedPictures m_pictures{m_images};
  CachedTexts m_textSource{m_texts};
  draw::SceneRecorder m_scene;
};

}  // namespace engine::sdl

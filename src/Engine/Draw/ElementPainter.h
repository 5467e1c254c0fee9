#pragma once
// Draws what one element shows, from its components: its image (a picture or a plain rounded
// panel), a slider's fill and handle, an input field's text and caret, its text; and the looks
// of controls: a raised button that sinks when pressed, greyed when it cannot be used, a toggle
// that is on, a card that turns (or fades) and answers a move with its cue, and the ring of the
// keyboard's focus.
#include <algorithm>
#include <limits>

#include "Engine/Core/Element.h"
#include "Engine/Draw/CanvasView.h"
#include "Engine/Draw/DrawList.h"
#include "Engine/Draw/ImageFlips.h"
#include "Engine/Draw/ProgressEasing.h"
#include "Engine/Draw/Surface.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Feedback.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"

namespace engine::draw {

// The components the renderer draws, found once per element and frame.
struct ElementParts {
  const Image* image = nullptr;
  const Text* text = nullptr;
  const Button* button = nullptr;
  const Toggle* toggle = nullptr;
  const Slider* slider = nullptr;
  const InputField* input = nullptr;
  const ScrollList* scroll = nullptr;
  const Feedback* feedback = nullptr;
  static ElementParts Of(const Element& element);
};

// What a subtree inherits from the controls above it.
struct DrawStyle {
  int shiftY = 0;         // pixels down: the subtree of a pressed button sinks with it
  float alpha = 1;        // opacity
  bool greyed = false;    // inside a control that cannot be used
  bool whiteText = false; // inside a toggle that is on
};

class ElementPainter {
 public:
  ElementPainter(DrawList& list, Shapes& shapes, Pictures& images, Texts& texts, ImageFlips& flips)
      : m_list(list), m_shapes(shapes), m_images(images), m_texts(texts), m_flips(flips) {}

  void Begin(const CanvasView& view, double now) {
    m_view = view;
    m_now = now;
    m_nextChange = std::numeric_limits<double>::infinity();
  }
  // When what was painted since Begin will look different by itself: now while a card turns
  // or a bar glides, the caret's next blink; +infinity when it stands still.
  double nextChange() const { return m_nextChange; }
  void EndFrame() { m_progress.EndFrame(); }
  // Draws the element's own look in `rect` and returns the style its children inherit.
  DrawStyle Paint(const Element& element, const ElementParts& parts, PixelRect rect, DrawStyle style, bool pressed,
                  bool editing);

 private:
  void DrawImage(const Element& element, const ElementParts& parts, PixelRect rect, const DrawStyle& style, bool pressed);
  void DrawPicture(const Element& element, const ElementParts& parts, PixelRect rect, Color tint);
  // A card's cue: the glow under a success (drawn now), the shake and red of a miss (moving
  // `rect`, reddening `tint`).
  void DrawCue(const Feedback& feedback, PixelRect& rect, Color& tint);
  void DrawFocusRing(PixelRect rect);
  void DrawPanel(const Image& image, PixelRect rect, Color color, bool raised, bool pressed);
  void DrawSlider(const Element& element, const Slider& slider, const Image* track, PixelRect rect, const DrawStyle& style);
  void DrawInput(const InputField& field, const Text* look, PixelRect rect, const DrawStyle& style, bool editing);
  void DrawText(const Text& text, PixelRect rect, const DrawStyle& style);
  void CopyTinted(Texture texture, const PixelRect* source, const PixelRect& target, Color tint, bool opaque);
  Color Styled(Color color, const DrawStyle& style) const;
  int Lip() const { return std::max(2, m_view.Pixels(5)); }

  void ChangesAt(double time) { m_nextChange = std::min(m_nextChange, time); }

  DrawList& m_list;
  Shapes& m_shapes;
  Pictures& m_images;
  Texts& m_texts;
  ImageFlips& m_flips;
  ProgressEasing m_progress;
  CanvasView m_view;
  double m_now = 0;
  double m_nextChange = 0;
};

}  // namespace engine::draw

#pragma once
// What the player does on the page, turned into the engine's input: touch, pen and mouse as
// the pointer (one finger at a time, in canvas coordinates), the wheel, typing into the field
// being edited (through the page's hidden text field, so that a phone shows its keyboard),
// Escape as the device back key, the arrow keys moving the keyboard focus and Enter or Space
// pressing it, and the page's visibility as the application's pause and focus.
#include <string>

#include "Engine/Core/Ref.h"
#include "Engine/Engine.h"
#include "Engine/Web/WebRenderer.h"

namespace engine::web {

enum class WebKey { Back = 1, Left, Right, Up, Down, Press, Enter };

class WebInput {
 public:
  WebInput(Engine& engine, WebRenderer& renderer) : m_engine(engine), m_renderer(renderer) {}

  // Positions in device pixels of the canvas. Up answers whether the press ended on a text
  // field, so that the page can give its hidden field the focus while the tap lasts.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  bool PointerUp(float x, float y);
  void Wheel(float x, float y, float turn);
  void Key(WebKey key);
  // The hidden field's whole text now (the phone's keyboard may change any of it).
  void SetText(std::string text);
  void Visible(bool visible);
  void AfterFrame();
  bool paused() const { return m_paused; }

 private:
  Vec2 ToCanvas(float x, float y) const { return m_renderer.CurrentView().ToCanvas(x, y); }
  InputField* EditedField() const;
  void EndEditing();

  Engine& m_engine;
  WebRenderer& m_renderer;
  Ref<Element> m_pressed;
  Ref<Element> m_editing;
  Ref<Element> m_released;
  bool m_pointerDown = false;
  bool m_paused = false;
};

}  // namespace engine::web

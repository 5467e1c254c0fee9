#pragma once
// What the player does in the window, turned into the engine's input: mouse and touch as the
// pointer (in canvas coordinates: centre origin, y up), the wheel, typing and pasting into the
// input field being edited, Escape and the Android back key as the device back key, the arrow
// keys moving the keyboard focus and Enter or Space pressing it (while no field is edited), and
// the window's minimise, focus and close as the application's pause, focus and quit.
#include <SDL.h>

#include "Engine/Core/Ref.h"
#include "Engine/Engine.h"
#include "Engine/Sdl/SdlRenderer.h"
#include "Engine/Sdl/SdlWindow.h"
#include "Engine/Ui/InputField.h"

namespace engine::sdl {

class SdlInput {
 public:
  SdlInput(Engine& engine, const SdlWindow& window, SdlRenderer& renderer);

  void Handle(const SDL_Event& event);
  // After each frame: follows which input field has the keyboard.
  void AfterFrame();
  bool quit() const { return m_quit; }
  bool paused() const { return m_paused; }
  // A window position (as mouse events give it) on the canvas.
  Vec2 ToCanvas(float windowX, float windowY) const;

 private:
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);
  void Wheel(const SDL_MouseWheelEvent& wheel);
  void Finger(const SDL_TouchFingerEvent& finger);
  void Key(const SDL_KeyboardEvent& key);
  void KeyboardPlay(SDL_Keycode code);
  void WindowChanged(const SDL_WindowEvent& change);
  void Pause(bool paused);
  // Typing goes to the field in the next frame's input step, like every other input.
  void Type(std::string text);
  void Erase();
  void EndEditing();
  InputField* EditedField() const;

  Engine& m_engine;
  const SdlWindow& m_window;
  SdlRenderer& m_renderer;
  Ref<Element> m_pressed;
  Ref<Element> m_editing;
  Ref<Element> m_released;  // an input field the pointer was just released on
  Vec2 m_pointer;
  bool m_pointerDown = false;
  bool m_fingerDown = false;
  SDL_FingerID m_finger = 0;
  bool m_paused = false;
  bool m_quit = false;
};

}  // namespace engine::sdl

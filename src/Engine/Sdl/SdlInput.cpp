#include "Engine/Sdl/SdlInput.h"

#include "Engine/Sdl/DrawListPlayer.h"

#include <string>

namespace engine::sdl {
namespace {

// Pasted text goes in one line.
std::string OneLine(std::string text) {
  // Each character is replaced separately, so a Windows line end becomes two spaces.
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return text;
}

// Removes one whole code point: for "é", bytes C3 A9, the continuation byte A9 goes first and the
// loop ends after C3. Empty text stays empty.
void RemoveLastCharacter(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) break;  // stop after the first byte of a UTF-8 sequence
  }
}

}  // namespace

SdlInput::SdlInput(Engine& engine, const SdlWindow& window, SdlRenderer& renderer)
    : m_engine(engine), m_window(window), m_renderer(renderer) {
  // Keys make text only while a field is being edited.
  SDL_StopTextInput();
}

// Events count in window points while the view works in pixels: at 2 pixels per point, x = 100
// becomes 200 before the view converts it.
Vec2 SdlInput::ToCanvas(float windowX, float windowY) const {
  const float pixels = m_window.PixelsPerPoint();
  return m_renderer.CurrentView().ToCanvas(windowX * pixels, windowY * pixels);
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL marks mouse events it makes from touches with this id; the finger cases already handle
      // those touches.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        PointerDown(ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        PointerMove(ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        PointerUp(ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEWHEEL: Wheel(event.wheel); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: Finger(event.tfinger); break;
    case SDL_KEYDOWN: Key(event.key); break;
    case SDL_TEXTINPUT: Type(event.text.text); break;
    case SDL_WINDOWEVENT: WindowChanged(event.window); break;
    case SDL_APP_WILLENTERBACKGROUND: Pause(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Pause(false); break;
    case SDL_QUIT:
      m_quit = true;
      m_engine.NotifyQuit();
      break;
    default: break;
  }
}

// The engine gets the press through its queue, while the hit test here runs at once, for the
// pressed look and for editing. Pressing anything but the edited field ends the editing.
void SdlInput::PointerDown(Vec2 position) {
  m_pointer = position;
  m_pointerDown = true;
  m_engine.QueuePointer({PointerPhase::Down, position});
  m_pressed = PointerRouter::HitTest(m_engine.world(), position);
  m_renderer.SetPressed(m_pressed.get(), true);
  if (m_editing && m_pressed.get() != m_editing.get()) EndEditing();
}

void SdlInput::PointerMove(Vec2 position) {
  m_pointer = position;
  if (!m_pointerDown) return;
  m_engine.QueuePointer({PointerPhase::Move, position});
  // Sliding off the pressed element and back is reported each time, while the element pressed
  // stays the same until release.
  m_renderer.SetPressed(m_pressed.get(), PointerRouter::HitTest(m_engine.world(), position) == m_pressed.get());
}

void SdlInput::PointerUp(Vec2 position) {
  m_pointer = position;
  // A release without a press seen here is dropped, so the engine gets no unmatched Up.
  if (!m_pointerDown) return;
  m_pointerDown = false;
  m_engine.QueuePointer({PointerPhase::Up, position});
  Element* over = PointerRouter::HitTest(m_engine.world(), position);
  // Only a press that began and ended on the same field counts. The engine has yet to process the
  // release, so AfterFrame decides whether editing starts.
  if (over != nullptr && over == m_pressed.get() && over->GetComponent<InputField>() != nullptr) m_released = over;
  m_pressed.reset();
  m_renderer.SetPressed(nullptr, false);
}

void SdlInput::Wheel(const SDL_MouseWheelEvent& wheel) {
  // A flipped direction is turned back, so the sign means the same under either scrolling setting.
  // Purely horizontal scrolling gives 0 and is ignored.
  const float turn = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
  if (turn == 0) return;
  m_engine.QueuePointer({PointerPhase::Wheel, ToCanvas(static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY)), turn});
}

void SdlInput::Finger(const SDL_TouchFingerEvent& finger) {
  // One finger is the pointer; others are ignored until it lifts.
  if (m_fingerDown && finger.fingerId != m_finger) return;
  int width = 0;
  int height = 0;
  // Finger positions are shares of the window: 0.5 across a window 800 points wide is x = 400.
  SDL_GetWindowSize(m_window.window(), &width, &height);
  const Vec2 position = ToCanvas(finger.x * static_cast<float>(width), finger.y * static_cast<float>(height));
  // A second finger left down after the first lifts stays ignored, because motion and release need
  // m_fingerDown and only a new touch sets it.
  if (finger.type == SDL_FINGERDOWN && !m_fingerDown) {
    m_fingerDown = true;
    m_finger = finger.fingerId;
    PointerDown(position);
  } else if (finger.type == SDL_FINGERMOTION && m_fingerDown) {
    PointerMove(position);
  } else if (finger.type == SDL_FINGERUP && m_fingerDown) {
    m_fingerDown = false;
    PointerUp(position);
  }
}

void SdlInput::Key(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  // Tested before editing, so the back key works while a field is edited. Repeats are dropped, so
  // holding the key goes back once.
  if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
    if (key.repeat == 0) m_engine.PressBackKey();
    return;
  }
  if (!m_editing) {
    KeyboardPlay(code);
    return;
  }
  const bool command = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  if (code == SDLK_BACKSPACE) {
    Erase();
  } else if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
    EndEditing();
  } else if (command && code == SDLK_v && SDL_HasClipboardText()) {
    // SDL allocates this copy, so it must go back through SDL_free; OneLine has made its own
    // string by then.
    char* pasted = SDL_GetClipboardText();
    if (pasted != nullptr) {
      Type(OneLine(pasted));
      SDL_free(pasted);
    }
  }
}

void SdlInput::KeyboardPlay(SDL_Keycode code) {
  KeyboardFocus& focus = m_engine.keyboardFocus();
  switch (code) {
    case SDLK_LEFT: focus.Move(m_engine.world(), FocusDirection::Left); break;
    case SDLK_RIGHT: focus.Move(m_engine.world(), FocusDirection::Right); break;
    case SDLK_UP: focus.Move(m_engine.world(), FocusDirection::Up); break;
    case SDLK_DOWN: focus.Move(m_engine.world(), FocusDirection::Down); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: focus.Press(m_engine); break;
    default: break;
  }
}

void SdlInput::WindowChanged(const SDL_WindowEvent& change) {
  switch (change.event) {
    // What the window showed may be gone: the next frame is drawn whatever it shows.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED: m_renderer.Invalidate(); break;
    case SDL_WINDOWEVENT_MINIMIZED: Pause(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      m_renderer.Invalidate();
      Pause(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: m_engine.NotifyFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: m_engine.NotifyFocus(false); break;
    default: break;
  }
}

// Minimising and going to the background can both report the same change; the engine hears only of
// real changes.
void SdlInput::Pause(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  m_engine.NotifyPause(paused);
}

// Null when nothing is edited, or when the element is gone, has no InputField or cannot be used
// now.
InputField* SdlInput::EditedField() const {
  Element* element = m_editing.get();
  auto* field = element != nullptr ? element->GetComponent<InputField>() : nullptr;
  return field != nullptr && field->CanInteract() ? field : nullptr;
}

// The action runs later, so it carries its own Ref and checks the field again. It also reads the
// text only then: "a" and "b" typed before one frame both append, whereas text joined here would
// lose the "a".
void SdlInput::Type(std::string text) {
  InputField* field = EditedField();
  if (field == nullptr || text.empty()) return;
  m_engine.QueueInput([target = Ref<InputField>(field), text = std::move(text)] {
    if (target && target->CanInteract()) target->SetText(target->text() + text);
  });
}

// Reads the text when the action runs, so it works on what the field holds then, not on what it
// held at the key press.
void SdlInput::Erase() {
  InputField* field = EditedField();
  if (field == nullptr) return;
  m_engine.QueueInput([target = Ref<InputField>(field)] {
    if (!target || !target->CanInteract()) return;
    std::string text = target->text();
    RemoveLastCharacter(text);
    target->SetText(std::move(text));
  });
}

// The callback gets the text as it stands when the action runs, since typing may still be queued
// now. A field that is no longer usable gets no callback, but the editing state is cleared either
// way.
void SdlInput::EndEditing() {
  if (InputField* field = EditedField()) {
    m_engine.QueueInput([target = Ref<InputField>(field)] {
      if (target) target->onEndEdit.Invoke(target->text());
    });
  }
  m_editing.reset();
  m_renderer.SetEditing(nullptr);
  SDL_StopTextInput();
}

void SdlInput::AfterFrame() {
  // The engine gives a field the focus when a press ends on it; from then keys type into it.
  if (m_released && m_engine.pointer().focusedInput() == m_released.get() && m_editing.get() != m_released.get()) {
    m_editing = m_released;
    // Where the field is, so that an input method shows its choices next to it.
    SDL_Rect area = ToSdl(m_renderer.CurrentView().ToPixels(m_editing->WorldRect()));
    const float points = 1 / m_window.PixelsPerPoint();
    area = SDL_Rect{static_cast<int>(static_cast<float>(area.x) * points), static_cast<int>(static_cast<float>(area.y) * points),
                    static_cast<int>(static_cast<float>(area.w) * points), static_cast<int>(static_cast<float>(area.h) * points)};
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
  }
  m_released.reset();
  if (m_editing && EditedField() == nullptr) EndEditing();  // hidden, gone or no longer usable
  m_renderer.SetEditing(m_editing.get());
}

}  // namespace engine::sdl

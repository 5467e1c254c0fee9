#include "Engine/Web/WebInput.h"

#include "Engine/Ui/InputField.h"
#include "Engine/Web/WebPage.h"

namespace engine::web {

void WebInput::PointerDown(float x, float y) {
  const Vec2 position = ToCanvas(x, y);
  m_pointerDown = true;
  m_engine.QueuePointer({PointerPhase::Down, position});
  m_pressed = PointerRouter::HitTest(m_engine.world(), position);
  m_renderer.SetPressed(m_pressed.get(), true);
  if (m_editing && m_pressed.get() != m_editing.get()) EndEditing();
}

void WebInput::PointerMove(float x, float y) {
  if (!m_pointerDown) return;
  const Vec2 position = ToCanvas(x, y);
  m_engine.QueuePointer({PointerPhase::Move, position});
  m_renderer.SetPressed(m_pressed.get(), PointerRouter::HitTest(m_engine.world(), position) == m_pressed.get());
}

bool WebInput::PointerUp(float x, float y) {
  if (!m_pointerDown) return false;
  const Vec2 position = ToCanvas(x, y);
  m_pointerDown = false;
  m_engine.QueuePointer({PointerPhase::Up, position});
  Element* over = PointerRouter::HitTest(m_engine.world(), position);
  const bool onField = over != nullptr && over == m_pressed.get() && over->GetComponent<InputField>() != nullptr &&
                       over->GetComponent<InputField>()->CanInteract();
  if (onField) m_released = over;
  m_pressed.reset();
  m_renderer.SetPressed(nullptr, false);
  return onField;
}

void WebInput::Wheel(float x, float y, float turn) {
  if (turn != 0) m_engine.QueuePointer({PointerPhase::Wheel, ToCanvas(x, y), turn});
}

void WebInput::Key(WebKey key) {
  if (key == WebKey::Back) {
    m_engine.PressBackKey();
    return;
  }
  if (m_editing) {
    if (key == WebKey::Enter) EndEditing();
    return;
  }
  KeyboardFocus& focus = m_engine.keyboardFocus();
  switch (key) {
    case WebKey::Left: focus.Move(m_engine.world(), FocusDirection::Left); break;
    case WebKey::Right: focus.Move(m_engine.world(), FocusDirection::Right); break;
    case WebKey::Up: focus.Move(m_engine.world(), FocusDirection::Up); break;
    case WebKey::Down: focus.Move(m_engine.world(), FocusDirection::Down); break;
    case WebKey::Press:
    case WebKey::Enter: focus.Press(m_engine); break;
    case WebKey::Back: break;
  }
}

InputField* WebInput::EditedField() const {
  Element* element = m_editing.get();
  auto* field = element != nullptr ? element->GetComponent<InputField>() : nullptr;
  return field != nullptr && field->CanInteract() ? field : nullptr;
}

void WebInput::SetText(std::string text) {
  InputField* field = EditedField();
  if (field == nullptr) return;
  // One line, as the desktop's paste makes it.
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  m_engine.QueueInput([target = Ref<InputField>(field), text = std::move(text)] {
    if (target && target->CanInteract() && target->text() != text) target->SetText(text);
  });
}

void WebInput::EndEditing() {
  if (InputField* field = EditedField()) {
    m_engine.QueueInput([target = Ref<InputField>(field)] {
      if (target) target->onEndEdit.Invoke(target->text());
    });
  }
  m_editing.reset();
  m_renderer.SetEditing(nullptr);
  pairly_edit_end();
}

void WebInput::Visible(bool visible) {
  if (visible == !m_paused) return;
  m_paused = !visible;
  m_engine.NotifyFocus(visible);
  m_engine.NotifyPause(!visible);
  if (visible) m_renderer.Invalidate();
}

void WebInput::AfterFrame() {
  // The engine gives a field the focus when a press ends on it; from then the page's hidden
  // field, over it, takes the keys.
  if (m_released && m_engine.pointer().focusedInput() == m_released.get() && m_editing.get() != m_released.get()) {
    m_editing = m_released;
    if (InputField* field = EditedField()) {
      const draw::PixelRect area = m_renderer.CurrentView().ToPixels(m_editing->WorldRect());
      pairly_edit_begin(area.x, area.y, area.w, area.h, field->contentType == InputContent::Password ? 1 : 0,
                        field->text().c_str());
    }
  }
  m_released.reset();
  if (m_editing && EditedField() == nullptr) EndEditing();
  m_renderer.SetEditing(m_editing.get());
}

}  // namespace engine::web

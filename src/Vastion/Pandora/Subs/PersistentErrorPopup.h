#pragma once
// The backend's error popup once first loading's is gone: the shipped "PopupError" prefab on
// an element of its own that survives screen changes (so it stays above any screen loaded
// while it shows), registered with Gaia as the error popup so that the back key is ignored
// under it.
#include <functional>
#include <string>

#include "Engine/Core/Element.h"
#include "Engine/Core/Ref.h"
#include "Vastion/Context.h"

namespace vastion {

class PersistentErrorPopup {
 public:
  // `owner`: the behaviour whose context this one works in.
  explicit PersistentErrorPopup(const ContextBehaviour& owner) : m_owner(owner) {}
  static constexpr const char* ElementName = "popupErrorBackend";

  // Shows Pandora's failure text with one button captioned `caption`; a press hides the popup,
  // then runs `onButton`. A popup shown before is replaced.
  void Show(const std::string& caption, std::function<void()> onButton);
  bool IsShown() const;
  const engine::Element* element() const { return m_element.get(); }

 private:
  engine::Ref<engine::Element> m_element;
  Context& Framework() const { return m_owner.Framework(); }
  const ContextBehaviour& m_owner;
};

}  // namespace vastion

#include "Engine/Ui/InputField.h"

namespace engine {

std::string InputField::Limit(std::string value) const {
  if (characterLimit > 0 && value.size() > characterLimit) value.resize(characterLimit);
  return value;
}

void InputField::SetText(std::string value) {
  value = Limit(std::move(value));
  if (value == m_text) return;
  m_text = std::move(value);
  onValueChanged.Invoke(m_text);
}

bool InputField::Type(std::string value) {
  if (!CanInteract()) return false;
  SetText(std::move(value));
  onEndEdit.Invoke(m_text);
  return true;
}

void InputField::DescribeVisible(Description& out) const {
  // A password is shown as a player sees it, masked.
  out.emplace_back("input", contentType == InputContent::Password ? std::string(m_text.size(), '*') : m_text);
  Selectable::DescribeVisible(out);
}

}  // namespace engine

#include "Engine/Ui/InputField.h"

namespace engine {

std::string InputField::Limit(std::string value) const {
  if (characterLimit == 0) return value;
  // Counts UTF-8 characters, not bytes, so that a name with accents is neither cut short nor
  // cut in the middle of a character.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const bool startsCharacter = (static_cast<unsigned char>(value[i]) & 0xC0) != 0x80;
    if (startsCharacter && characters++ == characterLimit) {
      value.resize(i);
      break;
    }
  }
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

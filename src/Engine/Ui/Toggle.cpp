#include "Engine/Ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
  if (value == m_isOn) return;
  m_isOn = value;
  if (value && group != nullptr) {
    for (Toggle* other : group->toggles) {
      if (other != this && other->m_isOn) other->SetIsOn(false);
    }
  }
  onValueChanged.Invoke(value);
}

bool Toggle::Click() {
  if (!CanInteract()) return false;
  // In a group that does not allow switching off, pressing the toggle that is on changes nothing.
  if (m_isOn && group != nullptr && !group->allowSwitchOff) return true;
  SetIsOn(!m_isOn);
  return true;
}

void Toggle::DescribeVisible(Description& out) const {
  out.emplace_back("isOn", m_isOn ? "true" : "false");
  Selectable::DescribeVisible(out);
}

}  // namespace engine

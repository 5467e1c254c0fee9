/*
 * Keeps a number within two bounds and tells listeners when it changes; only Slide asks first
 * whether the player may act.
 */
#pragma once
#include <algorithm>

#include "Engine/Ui/Event.h"
#include "Engine/Ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
 public:
  Event<float> onValueChanged;
  float minValue = 0;
  float maxValue = 1;

  float value() const { return m_value; }
  void SetValue(float newValue) {
    // Clamping comes before comparing, so at 1 in 0..1 a set to 1.5 fires no event.
    newValue = std::clamp(newValue, minValue, maxValue);
    if (newValue == m_value) return;
    m_value = newValue;
    onValueChanged.Invoke(m_value);
  }
  void SetValueWithoutNotify(float newValue) { m_value = std::clamp(newValue, minValue, maxValue); }
  // A drag as a player makes it.
  bool Slide(float newValue) {
    if (!CanInteract()) return false;
    SetValue(newValue);
    return true;
  }
  void DescribeVisible(Description& out) const override;

 private:
  float m_value = 0;
};

}  // namespace engine

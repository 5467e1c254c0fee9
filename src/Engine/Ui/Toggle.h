#pragma once
#include "Engine/Ui/Event.h"
#include "Engine/Ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  // Toggles of one group behave as radio buttons: turning one on turns the others off.
  ToggleGroup* group = nullptr;

  bool isOn() const { return m_isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value) { m_isOn = value; }
  // A press as a player makes it.
  bool Click();

  void DescribeVisible(Description& out) const override;

 private:
  bool m_isOn = false;
};

class ToggleGroup : public Component {
 public:
  std::vector<Toggle*> toggles;
  bool allowSwitchOff = false;
};

}  // namespace engine

#pragma once
// The base of every popup: an element of a screen shown over it and hidden again.
#include "Engine/Core/Behaviour.h"

namespace vastion {

class PopupBase : public engine::Behaviour {
 public:
  bool isCanClose = true;

  // Just before the popup is shown.
  virtual void OpenPopup() {}
  // Just before it is hidden.
  virtual void ClosePopup() {}

  void DescribeAll(engine::Description& out) const override {
    out.emplace_back("isCanClose", isCanClose ? "true" : "false");
  }
};

}  // namespace vastion

#pragma once
// The base of every popup: an element of a screen shown over it and hidden again.
#include <functional>

#include "Vastion/Context.h"

namespace vastion {

class PopupBase : public ContextBehaviour {
 public:
  bool isCanClose = true;
  // What the back key does while this popup is current and may not be closed by it (a
  // finished match's result leaves by its own way); none: the key goes to the screen under it.
  std::function<void()> onBackKey;

  // Just before the popup is shown.
  virtual void OpenPopup() {}
  // Just before it is hidden.
  virtual void ClosePopup() {}

  void DescribeAll(engine::Description& out) const override {
    out.emplace_back("isCanClose", isCanClose ? "true" : "false");
  }
};

}  // namespace vastion

#pragma once
// The base of every screen.
#include <string>

#include "Vastion/Context.h"

namespace vastion {

class LayoutBase : public ContextBehaviour {
 public:
  bool isCanBack = false;
  std::string nameLayout;

  // Called by a screen when it first shows: records the screen loaded now and pushes it on
  // the navigation stack.
  void AddSceneStack(bool isCanBack);
};

}  // namespace vastion

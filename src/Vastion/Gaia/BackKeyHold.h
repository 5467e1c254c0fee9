#pragma once
// Keeps the device back key from leaving a screen while something on it must not be cut short
// (a purchase on its way to the service, whose answer the screen shows): for as long as the hold
// lives the screen is on Gaia's exception list. Made inside the step-wise task it guards, it
// ends with the task, however the task ends.
//
//   const vastion::BackKeyHold hold(Game().gaia(), nameLayout);
//   co_await purchase;
#include <string>

#include "Engine/Core/Ref.h"

namespace vastion {

class Gaia;

class BackKeyHold {
 public:
  BackKeyHold(Gaia& gaia, std::string screen);
  ~BackKeyHold();
  BackKeyHold(const BackKeyHold&) = delete;
  BackKeyHold& operator=(const BackKeyHold&) = delete;

 private:
  std::string m_screen;
  // Not asked for again at the end: the hold may end with the engine, Gaia gone before it.
  engine::Ref<Gaia> m_gaia;
};

}  // namespace vastion

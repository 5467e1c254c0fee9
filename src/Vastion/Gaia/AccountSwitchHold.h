#pragma once
// Holds the upload on pause while an account switch runs (Gaia::BeginAccountSwitch), for as
// long as it lives: a switch keeps one from its request on, and however the switch ends — its
// record taken, refused, or its screen left half-way, which ends its task and this with it —
// the hold ends with it.
#include "Engine/Core/Ref.h"

namespace vastion {

class Gaia;


class AccountSwitchHold {
 public:
  explicit AccountSwitchHold(Gaia& gaia);
  ~AccountSwitchHold();
  AccountSwitchHold(const AccountSwitchHold&) = delete;
  AccountSwitchHold& operator=(const AccountSwitchHold&) = delete;

  // The signed-in account's own record has replaced the one in memory.
  void RecordTaken() { m_recordTaken = true; }

 private:
  // The hold may end with the engine, Gaia gone before it.
  engine::Ref<Gaia> m_gaia;
  bool m_recordTaken = false;
};

}  // namespace vastion

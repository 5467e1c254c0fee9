/*
 * Ties an account switch to a scope: construction begins it in Gaia, destruction ends it.
 */
#include "Vastion/Gaia/AccountSwitchHold.h"

#include "Vastion/Gaia/Gaia.h"

namespace vastion {

AccountSwitchHold::AccountSwitchHold() {
  if (Gaia* gaia = Gaia::Instance()) gaia->BeginAccountSwitch();
}

AccountSwitchHold::~AccountSwitchHold() {
  if (Gaia* gaia = Gaia::Instance()) gaia->EndAccountSwitch(m_recordTaken);
}

}  // namespace vastion

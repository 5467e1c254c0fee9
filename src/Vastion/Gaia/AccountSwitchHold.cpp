#include "Vastion/Gaia/AccountSwitchHold.h"

#include "Vastion/Gaia/Gaia.h"

namespace vastion {

AccountSwitchHold::AccountSwitchHold(Gaia& gaia) : m_gaia(&gaia) { gaia.BeginAccountSwitch(); }

AccountSwitchHold::~AccountSwitchHold() {
  if (m_gaia) m_gaia->EndAccountSwitch(m_recordTaken);
}

}  // namespace vastion

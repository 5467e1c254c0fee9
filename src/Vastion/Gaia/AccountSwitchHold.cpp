#include "Vastion/Gaia/AccountSwitchHold.h"

#include "Engine/Engine.h"
#include "Vastion/Gaia/Gaia.h"

namespace vastion {

AccountSwitchHold::AccountSwitchHold(Gaia& gaia) : m_gaia(&gaia) { gaia.BeginAccountSwitch(); }

AccountSwitchHold::~AccountSwitchHold() {
  // A run that is quitting sends nothing more (its managers are being put away).
  if (m_gaia && !m_gaia->Framework().engine().quitRequested()) m_gaia->EndAccountSwitch(m_recordTaken);
}

}  // namespace vastion

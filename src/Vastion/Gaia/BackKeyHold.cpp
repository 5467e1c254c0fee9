#include "Vastion/Gaia/BackKeyHold.h"

#include <algorithm>

#include "Vastion/Gaia/Gaia.h"

namespace vastion {

BackKeyHold::BackKeyHold(Gaia& gaia, std::string screen) : m_screen(std::move(screen)), m_gaia(&gaia) {
  if (Gaia* gaia = m_gaia.get()) gaia->layoutsException.push_back(m_screen);
}

BackKeyHold::~BackKeyHold() {
  Gaia* gaia = m_gaia.get();
  if (gaia == nullptr) return;
  // One entry only: the screen may be on the list for good, or held by another hold as well.
  auto& exceptions = gaia->layoutsException;
  if (const auto found = std::find(exceptions.begin(), exceptions.end(), m_screen); found != exceptions.end()) {
    exceptions.erase(found);
  }
}

}  // namespace vastion

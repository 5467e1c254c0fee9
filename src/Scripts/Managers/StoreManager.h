#pragma once
// The player's balances and owned items, as last read from the backend. The catalog, store and
// inventory processing that fills them arrives with the economy; until a refresh has run every
// balance is 0.
#include <cstdint>

#include "Vastion/Singleton.h"

namespace pairly {

class StoreManager : public vastion::Singleton<StoreManager> {
 public:
  std::int32_t playerGolds = 0;
  std::int32_t playerFragCard = 0;
  std::int32_t playerFragBackground = 0;
  std::int32_t playerEnergies = 0;
  std::int32_t playerTrophies = 0;

  void Init() {
    playerGolds = 0;
    playerFragCard = 0;
    playerFragBackground = 0;
    playerEnergies = 0;
    playerTrophies = 0;
  }
};

}  // namespace pairly

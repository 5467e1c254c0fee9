#pragma once
// The player's gold and energy as the service last told them, with the time to the next
// energy point ("Full" at the cap). Drawn again whenever the store manager's balances change,
// so a grant or a charge shows as soon as the service has told it. Hidden in offline mode: there is no balance
// to show then.
#include <optional>
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class BalanceBar : public GameBehaviour<> {
 public:
  engine::Text* txtGold = nullptr;
  engine::Text* txtEnergy = nullptr;
  engine::Text* txtRecharge = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Refresh();

  // Whole seconds to the next energy point now; none at the cap.
  std::optional<int> SecondsToNextEnergy() const;
  // "+1 in 9:58", or "Full".
  std::string RechargeText() const;

 private:
  // The engine time of the deadline a fresh inventory was last asked for, so the bar asks once.
  double m_refreshAskedFor = -1;
  void AskForFreshInventory();
};

}  // namespace pairly

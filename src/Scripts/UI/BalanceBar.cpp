#include "Scripts/UI/BalanceBar.h"

#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/Layout/FieldBinder.h"
#include "Engine/Time/Time.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {

void BalanceBar::Awake() {
  engine::FieldBinder bind(*element(), "BalanceBar");
  txtGold = bind.Get<engine::Text>("txtGold");
  txtEnergy = bind.Get<engine::Text>("txtEnergy");
  txtRecharge = bind.Get<engine::Text>("txtRecharge");
}

void BalanceBar::Start() {
  element()->SetActive(!Game().hestia().IsOffline());
  Refresh();
  Game().store().onBalancesChanged.AddListenerWhile(
      [self = engine::Ref<const BalanceBar>(this)] { return static_cast<bool>(self); }, [this] { Refresh(); });
}

void BalanceBar::Update() {
  // Only the countdown moves on its own; the balances are drawn when they change.
  if (txtRecharge != nullptr) txtRecharge->text = RechargeText();
  AskForFreshInventory();
}

void BalanceBar::Refresh() {
  const StoreManager& store = Game().store();
  if (txtGold != nullptr) txtGold->text = std::to_string(store.playerGolds);
  if (txtEnergy != nullptr) txtEnergy->text = std::to_string(store.playerEnergies);
  if (txtRecharge != nullptr) txtRecharge->text = RechargeText();
}

std::optional<int> BalanceBar::SecondsToNextEnergy() const {
  const StoreManager& store = Game().store();
  if (!store.energySecondsToRecharge) return std::nullopt;
  const double left = *store.energySecondsToRecharge - (Game().engine().time() - store.energyRechargeReadAt);
  return std::max(0, static_cast<int>(std::ceil(left)));
}

std::string BalanceBar::RechargeText() const {
  const vastion::Hermes& hermes = Game().hermes();
  const std::optional<int> seconds = SecondsToNextEnergy();
  if (!seconds) return hermes.GetString("BALANCE_ENERGY_FULL");
  return hermes.GetString("BALANCE_ENERGY_NEXT", vastion::TimeHelper::MinSecText(*seconds));
}

void BalanceBar::AskForFreshInventory() {
  // The point is the service's to add: when the countdown runs out, ask it for the new
  // balance rather than guess it, once per deadline and never over another request.
  const StoreManager& store = Game().store();
  if (!element()->activeSelf() || !store.energySecondsToRecharge || SecondsToNextEnergy() != 0) return;
  const double deadline = store.energyRechargeReadAt + *store.energySecondsToRecharge;
  if (deadline == m_refreshAskedFor) return;
  const vastion::Pandora& pandora = Game().pandora();
  if (!pandora.isUserLogged || pandora.m_status != 0) return;
  m_refreshAskedFor = deadline;
  Game().store().UpdatePlayerInventories();
}

}  // namespace pairly

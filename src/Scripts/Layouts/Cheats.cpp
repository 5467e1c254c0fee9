#include "Scripts/Layouts/Cheats.h"

#include <algorithm>
#include <functional>

#include "Engine/App/Application.h"
#include "Engine/Layout/FieldBinder.h"
#include "Engine/Time/Time.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Iris/Base/LocalNotification.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace pairly {
namespace {

using vastion::Enums::Currencies;

vastion::CloudScriptHandler& Scripts(const GameContext& game) { return *game.pandora().cloudScript; }

// The balances as the service holds them now; nothing waits for the answer.
void RefreshBalances(const GameContext& game) { game.store().UpdatePlayerInventories(); }

void Bind(const GameContext& game, engine::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  button->onClick.AddListener([&game, action = std::move(action)] {
    game.calliope().PlaySFX(0);
    action();
  });
}

void OpenLoading(const GameContext& game, EnumsGame::LoadingType type) {
  game.shared().loadingType = type;
  game.gaia().GoToScene("Loading");
}

}  // namespace

void Cheats::Awake() {
  engine::FieldBinder bind(*element(), "Cheats");
  btnBack = bind.Get<engine::Button>("btnBack");
  btnAddGold = bind.Get<engine::Button>("buttons/btnAddGold");
  btnAddFCFB = bind.Get<engine::Button>("buttons/btnAddFCFB");
  btnReset = bind.Get<engine::Button>("buttons/btnReset");
  btnAllCampaign = bind.Get<engine::Button>("buttons/btnAllCampaign");
  btnFillEnergy = bind.Get<engine::Button>("buttons/btnFillEnergy");
  btnZeroEnergy = bind.Get<engine::Button>("buttons/btnZeroEnergy");
  btnZeroGold = bind.Get<engine::Button>("buttons/btnZeroGold");
  btnEasyEvent = bind.Get<engine::Button>("buttons/btnEasyEvent");
  btnLocalPN = bind.Get<engine::Button>("buttons/btnLocalPN");
  btnTestCrash = bind.Get<engine::Button>("buttons/btnTestCrash");
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  Bind(Game(), btnAddGold, [this] { GiveGolds(); });
  Bind(Game(), btnAddFCFB, [this] { AddFCFB(); });
  Bind(Game(), btnReset, [this] { ResetGame(); });
  Bind(Game(), btnAllCampaign, [this] { UnlockAllMissions(); });
  Bind(Game(), btnFillEnergy, [this] { FullEnergies(); });
  Bind(Game(), btnZeroEnergy, [this] { ZeroEnergy(); });
  Bind(Game(), btnZeroGold, [this] { ZeroGold(); });
  Bind(Game(), btnEasyEvent, [this] { EasySeasonal(); });
  Bind(Game(), btnLocalPN, [this] { TestLocalPN(); });
  Bind(Game(), btnTestCrash, [this] { TestCrash(); });
}

void Cheats::Start() { AddSceneStack(true); }

void Cheats::GiveGolds() {
  Scripts(Game()).CloudScriptRun("giftGold", 1000000, "CheatsMenu");
  RefreshBalances(Game());
}

void Cheats::AddFCFB() {
  Scripts(Game()).CloudScriptVirtualCurrencies(Currencies::FC, "addedVC", 500, "Cheats Menu");
  Scripts(Game()).CloudScriptVirtualCurrencies(Currencies::FB, "addedVC", 500, "Cheats Menu");
  RefreshBalances(Game());
}

void Cheats::UnlockAllMissions() { OpenLoading(Game(), EnumsGame::LoadingType::LOADING_CHEATS_ACTIONS_UNLOCK_ALL_MISSION); }

void Cheats::ResetGame() { OpenLoading(Game(), EnumsGame::LoadingType::LOADING_CHEATS_ACTIONS_RESET_GAME); }

void Cheats::FullEnergies() {
  // Already full (or above, after a purchase): nothing to add. The service refuses a negative
  // grant, which would only show its error.
  const int missing = std::max(0, FullEnergy - Game().store().playerEnergies);
  Scripts(Game()).CloudScriptVirtualCurrencies(Currencies::EG, "addedVC", missing, "Cheats Menu");
  RefreshBalances(Game());
}

void Cheats::ZeroEnergy() {
  Scripts(Game()).CloudScriptVirtualCurrencies(Currencies::EG, "substractVC", Game().store().playerEnergies,
                                         "Cheats Menu");
  RefreshBalances(Game());
}

void Cheats::ZeroGold() {
  Scripts(Game()).CloudScriptVirtualCurrencies(Currencies::GD, "substractVC", Game().store().playerGolds, "Cheats Menu");
  RefreshBalances(Game());
}

void Cheats::EasySeasonal() { Game().events().levelPairSeasonal = EasySeasonalPairs; }

void Cheats::TestLocalPN() {
  vastion::LocalNotification test;
  test.SetIDPushNotification(0);
  test.SetTittlePushNotification("Test PN 1");
  test.SetContentPushNotification("This is test 1");
  test.SetFireTime(Game().clock().LocalNow().AddSeconds(TestNotificationSeconds));
  Game().platforms().androidPlatform->RegisterLocalPushNotification(test);
}

// Ends the application on purpose, to try out how a crash is handled.
void Cheats::TestCrash() { engine::Application::ForceCrash(); }

}  // namespace pairly

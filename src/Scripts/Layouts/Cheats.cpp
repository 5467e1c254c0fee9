/*
 * Wires a menu of test buttons to actions that change the player's state. Currency is added or
 * taken by scripts run on the service, resetting and unlocking are handed to the Loading scene,
 * and the remaining actions set a local value, register a notification or crash the application.
 * Each currency action sends its request and then asks for the balances again, without waiting for
 * either. The amounts for filling and emptying come from the balances StoreManager held at the
 * press.
 */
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

// Needs Pandora's instance and its cloudScript to exist already, as neither is checked.
vastion::CloudScriptHandler& Scripts() { return *vastion::Pandora::Instance()->cloudScript; }

// The balances as the service holds them now; nothing waits for the answer.
void RefreshBalances() { StoreManager::Instance()->UpdatePlayerInventories(); }

// Puts the press sound in front of the action, so the actions need not play it. A button the
// layout lacks is passed over, and the listener keeps its own copy of the action.
void Bind(engine::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  button->onClick.AddListener([action = std::move(action)] {
    vastion::Calliope::Instance()->PlaySFX(0);
    action();
  });
}

// The type is stored before the scene change, so that it is in place by the time Loading starts.
void OpenLoading(EnumsGame::LoadingType type) {
  SharedData::Instance()->loadingType = type;
  vastion::Gaia::Instance()->GoToScene("Loading");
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
  if (btnBack != nullptr) btnBack->onClick.AddListener([] { vastion::Gaia::Instance()->OnButtonBackHandling(); });
  // The listeners hold this, so they must not be called once the screen is gone.
  Bind(btnAddGold, [this] { GiveGolds(); });
  Bind(btnAddFCFB, [this] { AddFCFB(); });
  Bind(btnReset, [this] { ResetGame(); });
  Bind(btnAllCampaign, [this] { UnlockAllMissions(); });
  Bind(btnFillEnergy, [this] { FullEnergies(); });
  Bind(btnZeroEnergy, [this] { ZeroEnergy(); });
  Bind(btnZeroGold, [this] { ZeroGold(); });
  Bind(btnEasyEvent, [this] { EasySeasonal(); });
  Bind(btnLocalPN, [this] { TestLocalPN(); });
  Bind(btnTestCrash, [this] { TestCrash(); });
}

void Cheats::Start() { AddSceneStack(true); }

void Cheats::GiveGolds() {
  Scripts().CloudScriptRun("giftGold", 1000000, "CheatsMenu");
  RefreshBalances();
}

// One request for each kind of fragment, then a single refresh for both.
void Cheats::AddFCFB() {
  Scripts().CloudScriptVirtualCurrencies(Currencies::FC, "addedVC", 500, "Cheats Menu");
  Scripts().CloudScriptVirtualCurrencies(Currencies::FB, "addedVC", 500, "Cheats Menu");
  RefreshBalances();
}

// Nothing is unlocked here: the action is named by the loading type and left to the Loading scene,
// as is the reset below.
void Cheats::UnlockAllMissions() { OpenLoading(EnumsGame::LoadingType::LOADING_CHEATS_ACTIONS_UNLOCK_ALL_MISSION); }

void Cheats::ResetGame() { OpenLoading(EnumsGame::LoadingType::LOADING_CHEATS_ACTIONS_RESET_GAME); }

void Cheats::FullEnergies() {
  // Already full (or above, after a purchase): nothing to add. The service refuses a negative
  // grant, which would only show its error.
  const int missing = std::max(0, FullEnergy - StoreManager::Instance()->playerEnergies);
  // Sent even when missing is 0. A player 12 short of FullEnergy asks for 12; one 5 above it would
  // come to -5, which the max turns into 0.
  Scripts().CloudScriptVirtualCurrencies(Currencies::EG, "addedVC", missing, "Cheats Menu");
  RefreshBalances();
}

// Takes away the balance known on the device, not the one the service holds. If the device knows
// of 7 and the service holds 9, only 7 are asked for.
void Cheats::ZeroEnergy() {
  Scripts().CloudScriptVirtualCurrencies(Currencies::EG, "substractVC", StoreManager::Instance()->playerEnergies,
                                         "Cheats Menu");
  RefreshBalances();
}

// Works from the device's balance in the same way as ZeroEnergy.
void Cheats::ZeroGold() {
  Scripts().CloudScriptVirtualCurrencies(Currencies::GD, "substractVC", StoreManager::Instance()->playerGolds, "Cheats Menu");
  RefreshBalances();
}

// Changes only the value in the running EventsManager; no request is sent and nothing is saved
// here.
void Cheats::EasySeasonal() { EventsManager::Instance()->levelPairSeasonal = EasySeasonalPairs; }

// Registers a notification through the Android platform, due TestNotificationSeconds after the
// press by local time. The ID is fixed at 0, so repeated presses register under the same one.
void Cheats::TestLocalPN() {
  vastion::LocalNotification test;
  test.SetIDPushNotification(0);
  test.SetTittlePushNotification("Test PN 1");
  test.SetContentPushNotification("This is test 1");
  test.SetFireTime(engine::Time::LocalNow().AddSeconds(TestNotificationSeconds));
  vastion::PlatformsManager::Instance()->androidPlatform->RegisterLocalPushNotification(test);
}

// Ends the application on purpose, to try out how a crash is handled.
void Cheats::TestCrash() { engine::Application::ForceCrash(); }

}  // namespace pairly

#include "Scripts/Screens.h"

#include <iterator>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Layout/BehaviourRegistry.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Layouts/About.h"
#include "Scripts/Layouts/Campaign.h"
#include "Scripts/Layouts/Cheats.h"
#include "Scripts/Layouts/Events.h"
#include "Scripts/Layouts/FirstLoading.h"
#include "Scripts/Layouts/Loading.h"
#include "Scripts/Layouts/Freeplay.h"
#include "Scripts/Layouts/Home.h"
#include "Scripts/Layouts/RewardsClaim.h"
#include "Scripts/Layouts/Profile.h"
#include "Scripts/Layouts/ChangeAPSettings.h"
#include "Scripts/Layouts/Options.h"
#include "Scripts/Layouts/DailyReward.h"
#include "Scripts/Layouts/DailyChallenge.h"
#include "Scripts/Layouts/Achievements.h"
#include "Scripts/Layouts/Shop.h"
#include "Scripts/Layouts/Support.h"
#include "Scripts/Popups/PopupAdsReward.h"
#include "Scripts/Popups/PopupAggrement.h"
#include "Scripts/Popups/PopupConfirmation.h"
#include "Scripts/Popups/PopupIGM.h"
#include "Scripts/Popups/PopupInfoEvent.h"
#include "Scripts/Popups/PopupNEC.h"
#include "Scripts/Popups/PopupRate.h"
#include "Scripts/Popups/PopupAccountSwitch.h"
#include "Scripts/Popups/PopupResult.h"
#include "Scripts/Popups/PopupStart.h"
#include "Scripts/Popups/PopupTutorial.h"
#include "Scripts/Popups/PopupLanguage.h"
#include "Scripts/Popups/PopupLogin.h"
#include "Scripts/UI/BalanceBar.h"
#include "Scripts/UI/LevelUI.h"
#include "Scripts/UI/StoreUI.h"
#include "Scripts/UI/DailyRewardUI.h"
#include "Scripts/UI/LoginStreakUI.h"
#include "Scripts/UI/AchievementUIV2.h"
#include "Scripts/UI/ShopUI.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Singleton.h"

namespace pairly {
namespace {

// Screen name → the layout file of the same name, whose root names the screen's class.
constexpr const char* ScreenNames[] = {
    "FirstLoading",
    "Loading",
    "APCampaign",
    "Home",
    "Freeplay",
    "Campaign",
    "Event",
    "RewardsClaim",
    "Profile",
    "ChangeAPSettings",
    "Settings",
    "DailyReward",
    "DailyChallenge",
    "Achievements",
    "Shop",
    "Support",
    "About",
};

// The screens only a cheat build has.
constexpr const char* CheatScreenNames[] = {
    "Cheats",
};

void RegisterLayoutScreens(engine::Engine& engine, const char* const* first, const char* const* last) {
  for (; first != last; ++first) {
    engine.screens().Register(*first, [screen = std::string(*first)] { return engine::LayoutLoader::LoadScreen(screen); });
  }
}

}  // namespace

void RegisterBehaviours(engine::BehaviourRegistry& registry) {
  registry.Register<vastion::SingletonForObject>("SingletonForObject");
  registry.Register<vastion::PopupError>("PopupError");
  registry.Register<FirstLoading>("FirstLoading");
  registry.Register<PopupAggrement>("PopupAggrement");
  registry.Register<Loading>("Loading");
  registry.Register<APCampaign>("APCampaign");
  registry.Register<PopupStart>("PopupStart");
  registry.Register<PopupIGM>("PopupIGM");
  registry.Register<PopupResult>("PopupResult");
  registry.Register<PopupTutorial>("PopupTutorial");
  registry.Register<PopupConfirmation>("PopupConfirmation");
  registry.Register<PopupNEC>("PopupNEC");
  registry.Register<Home>("Home");
  registry.Register<Freeplay>("Freeplay");
  registry.Register<Campaign>("Campaign");
  registry.Register<LevelUI>("LevelUI");
  registry.Register<BalanceBar>("BalanceBar");
  registry.Register<Events>("Events");
  registry.Register<PopupInfoEvent>("PopupInfoEvent");
  registry.Register<RewardsClaim>("RewardsClaim");
  registry.Register<Profile>("Profile");
  registry.Register<ChangeAPSettings>("ChangeAPSettings");
  registry.Register<StoreUI>("StoreUI");
  registry.Register<Options>("Options");
  registry.Register<PopupLanguage>("PopupLanguage");
  registry.Register<PopupLogin>("PopupLogin");
  registry.Register<PopupAccountSwitch>("PopupAccountSwitch");
  registry.Register<DailyReward>("DailyReward");
  registry.Register<DailyChallenge>("DailyChallenge");
  registry.Register<DailyRewardUI>("DailyRewardUI");
  registry.Register<LoginStreakUI>("LoginStreakUI");
  registry.Register<Achievements>("Achievements");
  registry.Register<AchievementUIV2>("AchievementUIV2");
  registry.Register<Shop>("Shop");
  registry.Register<ShopUI>("ShopUI");
  registry.Register<PopupAdsReward>("PopupAdsReward");
  registry.Register<Support>("Support");
  registry.Register<About>("About");
  registry.Register<PopupRate>("PopupRate");
  registry.Register<Cheats>("Cheats");
}

void RegisterScreens(engine::Engine& engine) {
  RegisterBehaviours(engine.behaviours());
  RegisterLayoutScreens(engine, std::begin(ScreenNames), std::end(ScreenNames));
  if constexpr (vastion::GameSettings::IS_CHEAT) RegisterCheatScreens(engine);
}

void RegisterCheatScreens(engine::Engine& engine) {
  RegisterLayoutScreens(engine, std::begin(CheatScreenNames), std::end(CheatScreenNames));
}

}  // namespace pairly

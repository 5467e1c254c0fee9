#include "Scripts/Screens.h"

#include <iterator>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Layout/BehaviourRegistry.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Scripts/GameBehaviour.h"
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

// Takes a half-open range, so std::begin and std::end of a name array fit directly and an empty
// range registers nothing. A new screen needs its name in one of the arrays and a layout file of
// that name.
void RegisterLayoutScreens(engine::Engine& engine, const char* const* first, const char* const* last) {
  for (; first != last; ++first) {
    // The factory owns a copy of the name because it is run after this loop has moved on; a
    // reference to `first` would dangle. The layout is loaded when the factory runs, not during
    // registration.
    engine.screens().Register(*first, [screen = std::string(*first)] { return engine::LayoutLoader::LoadScreen(screen); });
  }
}

// Each behaviour is handed the game's context before it wakes.
template <class T>
void Add(engine::BehaviourRegistry& registry, const std::string& name, GameContext& game) {
  registry.Register(name, [&game](engine::Element& element) -> engine::Behaviour& {
    auto behaviour = std::make_unique<T>();
    BindBehaviour(*behaviour, game);
    return element.AdoptComponent(std::move(behaviour));
  });
}

}  // namespace

void RegisterBehaviours(engine::BehaviourRegistry& registry, GameContext& game) {
  Add<vastion::SingletonForObject>(registry, "SingletonForObject", game);
  Add<vastion::PopupError>(registry, "PopupError", game);
  Add<FirstLoading>(registry, "FirstLoading", game);
  Add<PopupAggrement>(registry, "PopupAggrement", game);
  Add<Loading>(registry, "Loading", game);
  Add<APCampaign>(registry, "APCampaign", game);
  Add<PopupStart>(registry, "PopupStart", game);
  Add<PopupIGM>(registry, "PopupIGM", game);
  Add<PopupResult>(registry, "PopupResult", game);
  Add<PopupTutorial>(registry, "PopupTutorial", game);
  Add<PopupConfirmation>(registry, "PopupConfirmation", game);
  Add<PopupNEC>(registry, "PopupNEC", game);
  Add<Home>(registry, "Home", game);
  Add<Freeplay>(registry, "Freeplay", game);
  Add<Campaign>(registry, "Campaign", game);
  Add<LevelUI>(registry, "LevelUI", game);
  Add<BalanceBar>(registry, "BalanceBar", game);
  Add<Events>(registry, "Events", game);
  Add<PopupInfoEvent>(registry, "PopupInfoEvent", game);
  Add<RewardsClaim>(registry, "RewardsClaim", game);
  Add<Profile>(registry, "Profile", game);
  Add<ChangeAPSettings>(registry, "ChangeAPSettings", game);
  Add<StoreUI>(registry, "StoreUI", game);
  Add<Options>(registry, "Options", game);
  Add<PopupLanguage>(registry, "PopupLanguage", game);
  Add<PopupLogin>(registry, "PopupLogin", game);
  Add<PopupAccountSwitch>(registry, "PopupAccountSwitch", game);
  Add<DailyReward>(registry, "DailyReward", game);
  Add<DailyChallenge>(registry, "DailyChallenge", game);
  Add<DailyRewardUI>(registry, "DailyRewardUI", game);
  Add<LoginStreakUI>(registry, "LoginStreakUI", game);
  Add<Achievements>(registry, "Achievements", game);
  Add<AchievementUIV2>(registry, "AchievementUIV2", game);
  Add<Shop>(registry, "Shop", game);
  Add<ShopUI>(registry, "ShopUI", game);
  Add<PopupAdsReward>(registry, "PopupAdsReward", game);
  Add<Support>(registry, "Support", game);
  Add<About>(registry, "About", game);
  Add<PopupRate>(registry, "PopupRate", game);
  Add<Cheats>(registry, "Cheats", game);
}

void RegisterScreens(engine::Engine& engine, GameContext& game) {
  RegisterBehaviours(engine.behaviours(), game);
  RegisterLayoutScreens(engine, std::begin(ScreenNames), std::end(ScreenNames));
  if constexpr (vastion::GameSettings::IS_CHEAT) RegisterCheatScreens(engine);
}

// Does not test IS_CHEAT itself, so the caller decides. It adds only the screens; their classes
// come from RegisterBehaviours.
void RegisterCheatScreens(engine::Engine& engine) {
  RegisterLayoutScreens(engine, std::begin(CheatScreenNames), std::end(CheatScreenNames));
}

}  // namespace pairly

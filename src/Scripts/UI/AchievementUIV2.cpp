#include "Scripts/UI/AchievementUIV2.h"

#include <algorithm>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using vastion::UIHelper;
constexpr std::int32_t Ahead = AchievementsManager::TIER_AHEAD;
constexpr std::int32_t Claimable = AchievementsManager::TIER_CLAIMABLE;
constexpr std::int32_t Claimed = AchievementsManager::TIER_CLAIMED;

}  // namespace

void AchievementUIV2::Awake() {
  engine::FieldBinder bind(*element(), "AchievementUIV2");
  btnClaim = bind.Get<engine::Button>("btnClaim");
  imgStar0 = bind.Get<engine::Image>("stars/imgStar0");
  imgStar1 = bind.Get<engine::Image>("stars/imgStar1");
  imgStar2 = bind.Get<engine::Image>("stars/imgStar2");
  imgStar3 = bind.Get<engine::Image>("stars/imgStar3");
  txtTitle = bind.Get<engine::Text>("txtTitle");
  txtDescription = bind.Get<engine::Text>("txtDescription");
  txtProgress = bind.Get<engine::Text>("txtProgress");
}

void AchievementUIV2::SetDataAchievement(Achieve& achieve) {
  vastion::Hermes& hermes = Game().hermes();
  Game().hermes().SetLocalizedChild(btnClaim, "label", "EVENT_DETAIL_CLAIM_BTN");
  if (txtTitle != nullptr) txtTitle->text = hermes.GetString("ACHIEVEMENTS_TITLE_" + achieve.IDAchievements());
  // A target reached while the screen was closed shows as claimable, counted or not.
  AchievementsManager::MarkReachedTiers(achieve);
  const std::int32_t t1 = achieve.IsTarget1Complete();
  const std::int32_t t2 = achieve.IsTarget2Complete();
  const std::int32_t t3 = achieve.IsTarget3Complete();
  if (btnClaim != nullptr) btnClaim->interactable = t1 == Claimable || t2 == Claimable || t3 == Claimable;
  UIHelper::Show(imgStar1, t1 == Claimable);
  UIHelper::Show(imgStar2, t2 == Claimable);
  UIHelper::Show(imgStar3, t3 == Claimable);
  UIHelper::Show(imgStar0, t1 == Ahead && t2 == Ahead && t3 == Ahead);
  if (txtDescription != nullptr) {
    txtDescription->text = hermes.GetString("ACHIEVEMENTS_DESC_" + achieve.IDAchievements()) + "\n" + ProgressLine(achieve);
  }
  if (txtProgress != nullptr) txtProgress->text = ProgressCount(achieve);
}

std::string AchievementUIV2::ProgressCount(const Achieve& achieve) const {
  // Toward the lowest tier not yet claimed; once all three are, the last one, full.
  std::int32_t target = achieve.Target3();
  if (achieve.IsTarget2Complete() != Claimed) target = achieve.Target2();
  if (achieve.IsTarget1Complete() != Claimed) target = achieve.Target1();
  const std::int32_t counted = std::clamp(achieve.CurrentMilestone(), 0, std::max(target, 0));
  return Game().hermes().GetString("ACHIEVEMENTS_PROGRESS", std::to_string(counted), std::to_string(target));
}

std::string AchievementUIV2::ProgressLine(const Achieve& achieve) const {
  const vastion::Hermes& hermes = Game().hermes();
  const std::string key = MilestoneKey(achieve.IDAchievements());
  const auto goal = [&hermes, &key](std::int32_t target) { return hermes.GetPlural(key, target); };
  // Each later rule wins over an earlier one.
  std::string line;
  if (achieve.IsTarget1Complete() == Ahead) line = goal(achieve.Target1());
  if (achieve.IsTarget1Complete() == Claimed) line = goal(achieve.Target2());
  if (achieve.IsTarget1Complete() == Claimable) line.clear();
  if (achieve.IsTarget2Complete() == Claimed) line = goal(achieve.Target3());
  if (achieve.IsTarget3Complete() == Claimed) line.clear();
  return line;
}

// ACH2 and ACH3 share one wording, so from ACH4 to ACH6 the number in the key is one lower than in
// the id.
const char* AchievementUIV2::MilestoneKey(const std::string& achievementKey) {
  if (achievementKey == "ACH1") return "ACHIEVEMENTS_MILES_ACH1";
  if (achievementKey == "ACH4") return "ACHIEVEMENTS_MILES_ACH3";
  if (achievementKey == "ACH5") return "ACHIEVEMENTS_MILES_ACH4";
  if (achievementKey == "ACH6") return "ACHIEVEMENTS_MILES_ACH5";
  return "ACHIEVEMENTS_MILES_ACH2";  // ACH2, ACH3 and any other
}

}  // namespace pairly

#include "Scripts/UI/LoginStreakUI.h"

#include <utility>

#include "Engine/Layout/FieldBinder.h"
#include "Vastion/Artemis/Artemis.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {

using vastion::UIHelper;

void LoginStreakUI::Awake() {
  engine::FieldBinder bind(*element(), "LoginStreakUI");
  txtStreak = bind.Get<engine::Text>("txtStreak");
  txtClaimed = bind.Get<engine::Text>("txtClaimed");
  txtValue = bind.Get<engine::Text>("txtValue");
  imageReward = bind.Get<engine::Image>("imageReward");
  btnClaim = bind.Get<engine::Button>("btnClaim");
  // Bound once, to whatever entry and callback are current: the element is filled again after
  // every claim, and one press must stay one claim.
  if (btnClaim != nullptr) {
    btnClaim->onClick.AddListener([this] {
      if (onActionClaim) onActionClaim(streakJson);
    });
  }
}

void LoginStreakUI::SetDataStreak(const vastion::LoginStreakJson& streak,
                                  std::function<void(const vastion::LoginStreakJson&)> action) {
  vastion::Hermes& hermes = Game().hermes();
  Game().hermes().SetLocalizedChild(btnClaim, "label", "EVENT_DETAIL_CLAIM_BTN");
  if (txtStreak != nullptr) txtStreak->text = hermes.GetString("DAILY_REWARD_STREAK", std::to_string(streak.RequireDays));
  Game().hermes().SetLocalized(txtClaimed, "ACHIEVEMENT_SIMPLE_CLAIMED");
  if (txtValue != nullptr) txtValue->text = std::to_string(streak.AmountReward);
  if (auto picture = RewardImage(streak.Reward); picture && imageReward != nullptr) imageReward->path = *picture;
  streakJson = streak;
  onActionClaim = std::move(action);
  if (streak.WasClaimed) {
    UIHelper::Show(txtClaimed, true);
    UIHelper::Show(btnClaim, false);
    return;
  }
  const vastion::Artemis& artemis = Game().artemis();
  const std::int32_t streakDays = artemis.dailyRewards ? artemis.dailyRewards->GetStreakDays() : 0;
  UIHelper::Show(txtClaimed, false);
  UIHelper::Show(btnClaim, streakDays >= streak.RequireDays);
}

// Gives an image path for the three codes listed. For another code the caller leaves the path
// alone, so an element filled again keeps its previous picture.
std::optional<std::string> LoginStreakUI::RewardImage(std::string_view code) {
  if (code == "GD") return "currencies/icon_gold";
  if (code == "FB") return "currencies/frag_bg";
  if (code == "FC") return "currencies/frag_bc";
  return std::nullopt;
}

}  // namespace pairly

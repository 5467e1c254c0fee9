#include "Scripts/UI/DailyRewardUI.h"

#include <string>
#include <utility>

#include "Engine/Layout/FieldBinder.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {

using vastion::UIHelper;

void DailyRewardUI::Awake() {
  engine::FieldBinder bind(*element(), "DailyRewardUI");
  txt_day = bind.Get<engine::Text>("txt_day");
  txt_amount = bind.Get<engine::Text>("txt_amount");
  GD = bind.Get<engine::Image>("GD");
  EG = bind.Get<engine::Image>("EG");
  FC = bind.Get<engine::Image>("FC");
  FB = bind.Get<engine::Image>("FB");
  checkImg = bind.Get<engine::Image>("checkImg");
  grayImg = bind.Get<engine::Image>("grayImg");
  btn_claim = bind.Get<engine::Button>("btn_claim");
  // Bound once: a press hands over the entry shown at that moment.
  if (btn_claim != nullptr) {
    btn_claim->onClick.AddListener([this] {
      // An empty callback is skipped, since calling an empty std::function throws.
      if (actionClaim) actionClaim(m_dailyReward);
    });
  }
}

void DailyRewardUI::SetDataDay(const vastion::DayJson& dailyReward, std::function<void(const vastion::DayJson&)> action) {
  m_dailyReward = dailyReward;
  actionClaim = std::move(action);
  const int today = Game().gaia().serverTime.Day();
  vastion::Hermes& hermes = Game().hermes();
  Game().hermes().SetLocalizedChild(btn_claim, "label", "EVENT_DETAIL_CLAIM_BTN");
  if (txt_day != nullptr) txt_day->text = hermes.GetString("DAILY_REWARD_DAY", std::to_string(dailyReward.Day));
  if (txt_amount != nullptr) txt_amount->text = std::to_string(dailyReward.Amount);
  // Trophies and the other codes have no icon here.
  UIHelper::Show(GD, dailyReward.Reward == "GD");
  UIHelper::Show(EG, dailyReward.Reward == "EG");
  UIHelper::Show(FC, dailyReward.Reward == "FC");
  UIHelper::Show(FB, dailyReward.Reward == "FB");
  UIHelper::Show(checkImg, dailyReward.WasClaimed);
  UIHelper::Show(grayImg, dailyReward.Day < today);
  UIHelper::Show(btn_claim, dailyReward.Day == today && !dailyReward.WasClaimed);
}

}  // namespace pairly

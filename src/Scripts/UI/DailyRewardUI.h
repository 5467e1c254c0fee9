#pragma once
// One day of the daily-rewards grid: the day, its reward, a mark once claimed, a shade once
// past, and a claim button on today's day only while it is unclaimed.
#include <functional>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Artemis/Base/DayJson.h"

namespace pairly {

class DailyRewardUI : public GameBehaviour<> {
 public:
  engine::Text* txt_day = nullptr;
  engine::Text* txt_amount = nullptr;
  engine::Image* GD = nullptr;
  engine::Image* EG = nullptr;
  engine::Image* FC = nullptr;
  engine::Image* FB = nullptr;
  engine::Image* checkImg = nullptr;
  engine::Image* grayImg = nullptr;
  engine::Button* btn_claim = nullptr;
  vastion::DayJson m_dailyReward;
  std::function<void(const vastion::DayJson&)> actionClaim;

  void Awake() override;
  // Today is the day of the month of Gaia's server time.
  void SetDataDay(const vastion::DayJson& dailyReward, std::function<void(const vastion::DayJson&)> action);
};

}  // namespace pairly

#pragma once
// One login-streak reward of the daily-rewards screen: how many days in a row it needs, its
// reward, and a claim button once the month's longest run of claimed days is long enough.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Artemis/Base/LoginStreakJson.h"

namespace pairly {

class LoginStreakUI : public GameBehaviour<> {
 public:
  engine::Text* txtStreak = nullptr;
  engine::Text* txtClaimed = nullptr;
  engine::Text* txtValue = nullptr;
  engine::Image* imageReward = nullptr;
  engine::Button* btnClaim = nullptr;
  vastion::LoginStreakJson streakJson;
  std::function<void(const vastion::LoginStreakJson&)> onActionClaim;

  void Awake() override;
  void SetDataStreak(const vastion::LoginStreakJson& streak, std::function<void(const vastion::LoginStreakJson&)> action);

  // The picture of a streak's reward code; none for a code without one (the element keeps its own).
  static std::optional<std::string> RewardImage(std::string_view code);
};

}  // namespace pairly

#pragma once
// The six achievements of the player's record, one row each, and the claim of each tier whose
// target was reached: the tier is marked claimed and saved before its gold is granted, so a
// tier is paid once whatever happens after.
#include <array>
#include <cstdint>
#include <vector>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Scripts/Base/Achieve.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/UI/AchievementUIV2.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Achievements : public GameScreen {
 public:
  static constexpr int Rows = 6;

  engine::Button* btnBack = nullptr;
  std::array<engine::Element*, Rows> achieveObj{};
  // The record's achievements, taken when the screen is made.
  std::vector<Achieve> achieves;

  void Awake() override;
  void Start() override;

  void OnDataSet();
  void OnClaim(Achieve objAchieve);

  // Marks the lowest claimable tier claimed and gives its reward; 0 and no change when no tier
  // is claimable.
  static std::int32_t ClaimLowestTier(Achieve& achieve);

 private:
  engine::Task ClaimTask(std::int32_t reward);
  void OnRowPressed(int row);

  std::array<AchievementUIV2*, Rows> m_rows{};
};

}  // namespace pairly

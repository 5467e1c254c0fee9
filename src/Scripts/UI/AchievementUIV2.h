#pragma once
// One row of the achievements screen: the achievement's title, its description with the next
// goal, a star for each tier waiting to be claimed (a grey one while none is reached), and the
// claim button.
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/Achieve.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class AchievementUIV2 : public GameBehaviour<> {
 public:
  engine::Button* btnClaim = nullptr;
  engine::Image* imgStar0 = nullptr;
  engine::Image* imgStar1 = nullptr;
  engine::Image* imgStar2 = nullptr;
  engine::Image* imgStar3 = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtDescription = nullptr;
  // "7 / 10": the counter toward the next tier to claim.
  engine::Text* txtProgress = nullptr;

  void Awake() override;
  // Marks the tiers the counter has reached as claimable, then shows the row.
  void SetDataAchievement(Achieve& achieve);

  // The localized next goal of `achieve`, or the empty text while a tier waits or all are done.
  std::string ProgressLine(const Achieve& achieve) const;
  std::string ProgressCount(const Achieve& achieve) const;
  static const char* MilestoneKey(const std::string& achievementKey);
};

}  // namespace pairly

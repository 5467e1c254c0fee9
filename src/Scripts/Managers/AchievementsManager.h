#pragma once
// The six achievements: the master list from the achievements table, and the counting that
// adds progress to the player's record, marks tiers whose target is reached as claimable,
// saves the record and mirrors every addition to the platform's game-services achievements
// (three incremental achievements per game achievement, one per tier). Claims are made on the
// achievements screen.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Resources/TextResource.h"
#include "Scripts/Base/Achieve.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class AchievementsManager : public GameBehaviour<> {
 public:
  // Tier states.
  static constexpr std::int32_t TIER_AHEAD = 0;
  static constexpr std::int32_t TIER_CLAIMABLE = 1;
  static constexpr std::int32_t TIER_CLAIMED = 2;

  // The master table, in line order; a new player's record starts with a copy of it.
  std::vector<Achieve> masterDataAchievements;

  // An empty master list.
  void Init();
  // Appends one achievement per line of the table (after its header), counter and tiers at 0.
  // A line that does not read as an achievement is left out and logged; the shipped table is
  // checked by a test.
  void LoadDataMaster(const engine::TextResource& file);
  // Adds `amount` to the achievement's counter in the player's record, marks the tiers now
  // reached, saves the record, and mirrors the amount to the game services. NONE (or any value
  // outside the six) does nothing at all; an achievement the record lacks is only mirrored.
  void UpdateAchievement(EnumsGame::AchievementsList targetAchievement, std::int32_t amount);
  // "ACH1" … "ACH6"; the empty text for every other value.
  std::string ConvertEnumAchievementToID(EnumsGame::AchievementsList achievementsList) const;
  // Increments the three tier achievements of `IDAch` on the game services by the steps
  // `value` stands for (gold counts in thousands, the rest one for one). An unknown key sends
  // nothing.
  void UpdatePlayGameAchievement(std::string_view IDAch, std::int32_t value);

  // Moves every tier whose target the counter has reached from 0 to 1; a claimed tier stays.
  static void MarkReachedTiers(Achieve& achieve);
  // One table line: ID;t1;t2;t3;r1;r2;r3, fields after the seventh ignored. None when a field
  // is missing or a number is not a decimal 32-bit integer as a whole.
  static std::optional<Achieve> ReadLine(std::string_view line);
};

}  // namespace pairly

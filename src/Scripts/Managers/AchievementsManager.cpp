#include "Scripts/Managers/AchievementsManager.h"

#include <array>
#include <charconv>
#include <limits>

#include "Scripts/GPGSIds.h"
#include "Scripts/Managers/SaveManager.h"
#include "Vastion/Platforms/PlatformsManager.h"
#include "Vastion/Utils/DebugLog.h"
#include "Vastion/Utils/ReadCSV.h"

namespace pairly {
namespace {

constexpr std::size_t FieldCount = 7;

// How a game achievement appears on the game services: its three tier achievements, and
// whether its amounts are gold (sent in whole thousands).
struct Mirror {
  std::string_view key;
  std::array<std::string_view, 3> tiers;
  bool inThousands;
};

constexpr std::array<Mirror, 6> Mirrors{{
    {"ACH1",
     {GPGSIds::achievement_i_love_shopping_tier_1, GPGSIds::achievement_i_love_shopping_tier_2,
      GPGSIds::achievement_i_love_shopping_tier_3},
     true},
    {"ACH2",
     {GPGSIds::achievement_lets_play_tier_1, GPGSIds::achievement_lets_play_tier_2,
      GPGSIds::achievement_lets_play_tier_3},
     false},
    {"ACH3",
     {GPGSIds::achievement_this_is_an_opportunity_tier_1, GPGSIds::achievement_this_is_an_opportunity_tier_2,
      GPGSIds::achievement_this_is_an_opportunity_tier_3},
     false},
    {"ACH4",
     {GPGSIds::achievement_celebrate_with_us_tier_1, GPGSIds::achievement_celebrate_with_us_tier_2,
      GPGSIds::achievement_celebrate_with_us_tier_3},
     false},
    {"ACH5",
     {GPGSIds::achievement_im_rich_tier_1, GPGSIds::achievement_im_rich_tier_2, GPGSIds::achievement_im_rich_tier_3},
     true},
    {"ACH6",
     {GPGSIds::achievement_i_love_the_art_tier_1, GPGSIds::achievement_i_love_the_art_tier_2,
      GPGSIds::achievement_i_love_the_art_tier_3},
     false},
}};

std::optional<std::int32_t> ReadInt(std::string_view field) { return vastion::ReadCSV::ReadNumber<std::int32_t>(field); }

// The counter stops at the ends of its range instead of wrapping round to a negative count.
std::int32_t SaturatingAdd(std::int32_t counter, std::int32_t amount) {
  const std::int64_t sum = std::int64_t{counter} + amount;
  constexpr std::int64_t Low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t High = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(sum < Low ? Low : (sum > High ? High : sum));
}

}  // namespace

void AchievementsManager::Init() { masterDataAchievements.clear(); }

std::optional<Achieve> AchievementsManager::ReadLine(std::string_view line) {
  const auto pieces = vastion::ReadCSV::Split(line);
  if (pieces.size() < FieldCount) return std::nullopt;
  std::array<std::int32_t, FieldCount - 1> numbers{};
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    const auto number = ReadInt(pieces[index + 1]);
    if (!number) return std::nullopt;
    numbers[index] = *number;
  }
  Achieve achieve;
  achieve.SetIDAchievements(std::string(pieces[0]));
  achieve.SetTarget1(numbers[0]);
  achieve.SetTarget2(numbers[1]);
  achieve.SetTarget3(numbers[2]);
  achieve.SetReward1(numbers[3]);
  achieve.SetReward2(numbers[4]);
  achieve.SetReward3(numbers[5]);
  return achieve;
}

void AchievementsManager::LoadDataMaster(const engine::TextResource& file) {
  const auto lines = vastion::ReadCSV().Read(file);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (auto achieve = ReadLine(lines[index])) {
      masterDataAchievements.push_back(std::move(*achieve));
    } else {
      // The table ships with the game and a test keeps it well formed; should a bad line slip
      // through anyway, the game goes on without that achievement rather than stopping.
      vastion::WarningLog("AchievementsManager : line " + std::to_string(index + 2) + " of " + file.name +
                          " is not an achievement and is left out: \"" + lines[index] + "\"");
    }
  }
}

void AchievementsManager::MarkReachedTiers(Achieve& achieve) {
  const auto mark = [&achieve](std::int32_t state, std::int32_t target, void (Achieve::*set)(std::int32_t)) {
    if (state != TIER_CLAIMED && achieve.CurrentMilestone() >= target) (achieve.*set)(TIER_CLAIMABLE);
  };
  mark(achieve.IsTarget1Complete(), achieve.Target1(), &Achieve::SetIsTarget1Complete);
  mark(achieve.IsTarget2Complete(), achieve.Target2(), &Achieve::SetIsTarget2Complete);
  mark(achieve.IsTarget3Complete(), achieve.Target3(), &Achieve::SetIsTarget3Complete);
}

void AchievementsManager::UpdateAchievement(EnumsGame::AchievementsList targetAchievement, std::int32_t amount) {
  const std::string key = ConvertEnumAchievementToID(targetAchievement);
  // Without a key there is nothing to count; a record with an empty key must not match it.
  if (key.empty()) return;
  SaveManager& save = Game().save();
  for (Achieve& achieve : save.playerData.DataAchievements()) {
    if (achieve.IDAchievements() != key) continue;
    achieve.SetCurrentMilestone(SaturatingAdd(achieve.CurrentMilestone(), amount));
    MarkReachedTiers(achieve);
    save.UpdatePlayerData();
    break;
  }
  UpdatePlayGameAchievement(key, amount);
}

std::string AchievementsManager::ConvertEnumAchievementToID(EnumsGame::AchievementsList achievementsList) const {
  return EnumsGame::AchievementKey(achievementsList);
}

void AchievementsManager::UpdatePlayGameAchievement(std::string_view IDAch, std::int32_t value) {
  for (const Mirror& mirror : Mirrors) {
    if (mirror.key != IDAch) continue;
    // The remainder below a thousand is dropped on every call, never carried over.
    const std::int32_t steps = mirror.inThousands ? value / 1000 : value;
    // None only while the application is quitting.
    vastion::PlatformsManager& platforms = Game().platforms();
    // Sent even for 0 steps and whether or not the player is signed in; nothing waits for the
    // answer.
    vastion::AndroidPlatform& platform = *platforms.androidPlatform;
    for (const std::string_view tier : mirror.tiers) platform.AchievementsIncrementValue(tier, steps);
    return;
  }
}

}  // namespace pairly

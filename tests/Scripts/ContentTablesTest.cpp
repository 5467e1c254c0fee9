// The missions and achievements tables ship with the game and are read without recovery, so a
// bad line is a build error, caught here: every line of the shipped tables is checked strictly
// (exact field count, whole numbers, unique ids, values in range, the campaign's shape), and
// every bad line is named, not only the first.

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Resources/Resources.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Support/GameEngineFixture.h"
#include "Vastion/Utils/ReadCSV.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {
namespace {

constexpr int MaxPairs = 20;  // the normal board holds 40 cards
constexpr int MissionsPerStage = 12;
constexpr int MinStages = 10;

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(';', start);
    pieces.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

std::optional<int> Integer(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Minutes, a point and one digit of tens of seconds (0 to 5): "1.3" is 90 seconds.
bool IsTimeLimit(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos || point == 0 || point + 2 != text.size()) return false;
  for (std::size_t i = 0; i < point; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return text[point + 1] >= '0' && text[point + 1] <= '5';
}

class ContentTablesTest : public testsupport::GameEngineFixture {
 protected:
  // The shipped table through the same reader the game uses.
  static std::vector<std::string> Lines(const std::string& path, std::string& header) {
    const auto resource = engine::Resources::LoadText(path);
    EXPECT_TRUE(resource) << path << " is not shipped";
    if (!resource) return {};
    header = resource->text.substr(0, resource->text.find_first_of("\r\n"));
    return vastion::ReadCSV().Read(*resource);
  }

  std::vector<std::string> problems;
  void Problem(std::size_t index, const std::string& what, const std::string& line) {
    problems.push_back("line " + std::to_string(index + 2) + ": " + what + ": \"" + line + "\"");
  }
  std::string Report() const {
    std::string text;
    for (const auto& problem : problems) text += problem + "\n";
    return text;
  }
};

TEST_F(ContentTablesTest, EveryMissionLineIsWellFormedAndTheCampaignHasItsShape) {
  std::string header;
  const auto lines = Lines("tables/missions", header);
  EXPECT_EQ(header, "stage;ID;pair;time;locked");

  std::set<int> ids;
  std::vector<int> perStage;
  int previousPairs = 0, previousStage = 0, previousSeconds = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const auto fields = Split(line);
    if (fields.size() != 5) {
      Problem(i, "not five fields", line);
      continue;
    }
    const auto stage = Integer(fields[0]), id = Integer(fields[1]), pair = Integer(fields[2]),
               locked = Integer(fields[4]);
    if (!stage || !id || !pair || !locked || !IsTimeLimit(fields[3])) {
      Problem(i, "a field is not a number in its form", line);
      continue;
    }
    if (!ids.insert(*id).second) Problem(i, "duplicate id", line);
    if (*pair < 2 || *pair > MaxPairs) Problem(i, "pairs out of 2 to 20", line);
    if (*locked != 0 && *locked != 1) Problem(i, "locked is neither 0 nor 1", line);
    if ((*locked == 0) != (i == 0)) Problem(i, "only the first mission starts open", line);
    // A limit a player can beat, but that presses: between 4 and 10 seconds a pair.
    const int seconds = vastion::TimeHelper::TimeConvertToInt(std::stof(fields[3]));
    if (seconds < 4 * *pair || seconds > 10 * *pair) Problem(i, "time limit out of 4 to 10 seconds a pair", line);
    if (*stage == previousStage + 1) {
      perStage.push_back(0);
      previousPairs = 0;
    } else if (*stage != previousStage) {
      Problem(i, "stages do not run 1, 2, 3 … together", line);
      continue;
    }
    ++perStage.back();
    if (*pair < previousPairs) Problem(i, "fewer pairs than the mission before in its stage", line);
    // A new player's first stage is a ramp: every mission asks a little more than the one
    // before it, more pairs or as many in less time.
    const bool asksMore = *pair > previousPairs || (*pair == previousPairs && seconds < previousSeconds);
    if (*stage == 1 && i > 0 && !asksMore) Problem(i, "the first stage's mission asks no more than the one before", line);
    previousStage = *stage;
    previousPairs = *pair;
    previousSeconds = seconds;
  }
  EXPECT_TRUE(problems.empty()) << Report();
  EXPECT_GE(perStage.size(), static_cast<std::size_t>(MinStages));
  for (std::size_t stage = 0; stage < perStage.size(); ++stage) {
    EXPECT_EQ(perStage[stage], MissionsPerStage) << "stage " << stage + 1;
  }

  // The game's own reader takes every line.
  MissionManager& missions = context->missions();
  missions.Init();
  missions.LoadDataMaster(*engine::Resources::LoadText("tables/missions"));
  EXPECT_EQ(missions.masterDataMissions.size(), lines.size());
  ASSERT_FALSE(missions.masterDataMissions.empty());
  EXPECT_EQ(missions.masterDataMissions.front().LevelPair(), 2);
  EXPECT_EQ(missions.masterDataMissions.back().LevelPair(), MaxPairs);
}

TEST_F(ContentTablesTest, TheSixAchievementsAreWellFormedWithRisingTargets) {
  std::string header;
  const auto lines = Lines("tables/achievements", header);
  EXPECT_EQ(header, "ID;t1;t2;t3;r1;r2;r3");
  ASSERT_EQ(lines.size(), 6U) << "the achievements screen shows exactly six rows";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const auto fields = Split(line);
    if (fields.size() != 7) {
      Problem(i, "not seven fields", line);
      continue;
    }
    // The screen binds its rows to list positions: ACH1 to ACH6 in order.
    if (fields[0] != "ACH" + std::to_string(i + 1)) Problem(i, "not the key of row " + std::to_string(i + 1), line);
    std::vector<int> numbers;
    for (std::size_t f = 1; f < 7; ++f) {
      if (const auto number = Integer(fields[f])) numbers.push_back(*number);
    }
    if (numbers.size() != 6) {
      Problem(i, "a field is not an integer", line);
      continue;
    }
    if (!(0 < numbers[0] && numbers[0] < numbers[1] && numbers[1] < numbers[2])) {
      Problem(i, "targets do not rise from above 0", line);
    }
    if (numbers[3] <= 0 || numbers[4] <= 0 || numbers[5] <= 0) Problem(i, "a reward is not positive", line);
    // Gold counts reach the game services in thousands; targets in whole thousands keep the
    // platform's tiers in step with the game's own.
    const bool gold = fields[0] == "ACH1" || fields[0] == "ACH5";
    if (gold && (numbers[0] % 1000 != 0 || numbers[1] % 1000 != 0 || numbers[2] % 1000 != 0)) {
      Problem(i, "a gold target is not in whole thousands", line);
    }
  }
  EXPECT_TRUE(problems.empty()) << Report();

  AchievementsManager& achievements = context->achievements();
  achievements.Init();
  achievements.LoadDataMaster(*engine::Resources::LoadText("tables/achievements"));
  EXPECT_EQ(achievements.masterDataAchievements.size(), 6U);
}

}  // namespace
}  // namespace pairly

/*
 * Checks the daily rewards record and the streak worked out from it, with no engine started.
 * WithClaims turns a list of booleans into a record, the record is put into an
 * ArtemisDailyRewards, and GetStreakDays must answer its longest run of claimed days. The JSON
 * form is tested both ways: the exact text written, the same record read back, and no record at
 * all from malformed text. The last test reads the shipped title data through the same FromJson.
 * Each test builds its own objects, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Vastion/Artemis/Base/DailyRewardsJson.h"
#include "Vastion/Artemis/Subs/ArtemisDailyRewards.h"

namespace vastion {
namespace {

// Days are numbered from 1, so claimed[0] becomes Day 1. The month, amount and reward are fixed,
// since these tests vary only the claims.
DailyRewardsJson WithClaims(const std::vector<bool>& claimed) {
  DailyRewardsJson record;
  record.Month = 5;
  for (std::size_t i = 0; i < claimed.size(); ++i) {
    record.Days.push_back({static_cast<std::int32_t>(i + 1), 100, "GD", claimed[i]});
  }
  return record;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct StreakCase {
  const char* name;
  std::vector<bool> claimed;
  std::int32_t streak;
};

class ArtemisStreakTest : public ::testing::TestWithParam<StreakCase> {};

TEST_P(ArtemisStreakTest, TheStreakIsTheLongestRunOfClaimedDays) {
  ArtemisDailyRewards rewards;
  rewards.dailyRewardsData = WithClaims(GetParam().claimed);
  EXPECT_EQ(rewards.GetStreakDays(), GetParam().streak);
}

// Parentheses matter here: braces would ask for a list of two elements instead of count copies.
std::vector<bool> Repeat(bool value, std::size_t count) { return std::vector<bool>(count, value); }

// "Example" has runs of 3 and 2, so its streak is 3. In "RunReachingTheLastEntry" no missed day
// follows the final run of 2; code that counted a run only when a missed day closed it would
// answer 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, ArtemisStreakTest,
    ::testing::Values(StreakCase{"Example", {true, true, true, false, true, true, false}, 3},
                      StreakCase{"EveryDay", Repeat(true, 31), 31}, StreakCase{"NoDay", Repeat(false, 31), 0},
                      StreakCase{"RunReachingTheLastEntry", {false, true, false, true, true}, 2},
                      // Today claimed after a missed day starts a run of 1; the earlier run stays the streak.
                      StreakCase{"EarlierLongerRunKeepsTheStreak", {true, true, true, true, false, true}, 4}),
    [](const ::testing::TestParamInfo<StreakCase>& param) { return std::string(param.param.name); });

// dailyRewardsData is never assigned here, and the answer must still be 0.
TEST(ArtemisStreak, NoRecordHasNoStreak) { EXPECT_EQ(ArtemisDailyRewards().GetStreakDays(), 0); }

TEST(DailyRewardsJson, IsWrittenWithItsKeysInOrderAndNoWhiteSpace) {
  DailyRewardsJson record;
  record.Month = 3;
  record.Streaks = {{3, 300, "GD", false}};
  record.Days = {{1, 100, "GD", true}, {2, 5, "EG", false}};
  // The whole text is compared, so a change in key order or spacing fails.
  EXPECT_EQ(record.ToJson(),
            R"({"Month":3,"Streaks":[{"RequireDays":3,"AmountReward":300,"Reward":"GD","WasClaimed":false}],)"
            R"("Days":[{"Day":1,"Amount":100,"Reward":"GD","WasClaimed":true},)"
            R"({"Day":2,"Amount":5,"Reward":"EG","WasClaimed":false}]})");
  // FromJson gives an optional, and an empty one never equals the record, so a failed read fails
  // here too.
  EXPECT_EQ(DailyRewardsJson::FromJson(record.ToJson()), record);
}

class DailyRewardsJsonReadTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DailyRewardsJsonReadTest, TextNotOfTheFormReadsAsNone) {
  EXPECT_FALSE(DailyRewardsJson::FromJson(GetParam()).has_value()) << GetParam();
}

// Each text after the first three breaks one thing, such as a missing Month, an object where a
// list belongs, 0 in place of false, or a month too large for 32 bits. One bad entry makes the
// whole text read as none, not as a shorter record.
INSTANTIATE_TEST_SUITE_P(
    Malformed, DailyRewardsJsonReadTest,
    ::testing::Values("", "not json", "[]", R"({"Streaks":[],"Days":[]})", R"({"Month":"3","Streaks":[],"Days":[]})",
                      R"({"Month":3,"Streaks":{},"Days":[]})",
                      R"({"Month":3,"Streaks":[],"Days":[{"Day":1,"Amount":100,"Reward":"GD"}]})",
                      R"({"Month":3,"Streaks":[],"Days":[{"Day":1,"Amount":100,"Reward":7,"WasClaimed":false}]})",
                      R"({"Month":3,"Streaks":[{"RequireDays":3,"AmountReward":1,"Reward":"GD","WasClaimed":0}],"Days":[]})",
                      R"({"Month":99999999999,"Streaks":[],"Days":[]})"));

TEST(DailyRewardsJson, TheShippedTitleDataReadsAsAFullMonth) {
  std::ifstream in(std::string(PAIRLY_CONTENT_DIR) + "/title/titledata/DailyRewards2.json");
  // A file that cannot be opened gives no text, and the ASSERT below then stops the test before
  // the record is used.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto record = DailyRewardsJson::FromJson(text);
  ASSERT_TRUE(record.has_value());
  ASSERT_GE(record->Days.size(), 31u);
  ASSERT_GE(record->Streaks.size(), 3u);
  // Checks every entry, including any past the 31st: entry 0 must be Day 1, with no gap or repeat.
  for (std::size_t i = 0; i < record->Days.size(); ++i) EXPECT_EQ(record->Days[i].Day, static_cast<int>(i + 1));
}

}  // namespace
}  // namespace vastion

#include "Backend/BackendFixture.h"

#include "Vastion/Artemis/Base/DailyRewardsJson.h"

namespace backendtest {
namespace {

using vastion::Artemis;
using vastion::DailyRewardsJson;

class ArtemisTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    SignIn();
    artemis = &context->artemis();
  }
  // The server's clock (March 2024 unless moved) becomes Gaia's.
  void FetchServerTime() {
    pandora->contentPandora->GetServerTime();
    ASSERT_TRUE(Settle());
  }
  void RollOver() {
    artemis->RollOverMonth();
    ASSERT_TRUE(FramesUntil([&] { return !artemis->IsRollOverRunning(); }));
  }
  std::optional<DailyRewardsJson>& Record() { return artemis->dailyRewards->dailyRewardsData; }
  // The player's copy as the service holds it.
  std::optional<DailyRewardsJson> ServerCopy() {
    const auto before = Record();
    Record().reset();
    pandora->playerPandora->GetPlayerDataOnline();
    EXPECT_TRUE(Settle());
    auto copy = Record();
    Record() = before;
    return copy;
  }
  DailyRewardsJson ClaimedRecordOf(int month) {
    DailyRewardsJson record;
    record.Month = month;
    for (int day = 1; day <= 31; ++day) record.Days.push_back({day, 10, "GD", day <= 5});
    record.Streaks = {{3, 300, "GD", true}, {7, 50, "FC", false}, {15, 100, "FB", false}};
    return record;
  }

  Artemis* artemis = nullptr;
};

TEST_F(ArtemisTest, ANewPlayerGetsAFreshRecordForTheServersMonthUploadedAtOnce) {
  FetchServerTime();
  ASSERT_EQ(gaia->serverTime.Month(), 3);
  RollOver();
  ASSERT_TRUE(Record().has_value());
  EXPECT_EQ(Record()->Month, 3);
  EXPECT_EQ(Record()->Days.size(), 31u);
  EXPECT_EQ(Record()->Streaks.size(), 3u);
  EXPECT_EQ(Record()->Days.front().Day, 1);
  EXPECT_FALSE(Record()->Days.front().WasClaimed);
  EXPECT_EQ(ServerCopy(), Record());
}

TEST_F(ArtemisTest, ARecordOfTheSameMonthKeepsItsClaimsAndIsNotUploaded) {
  FetchServerTime();
  Record() = ClaimedRecordOf(3);  // from March of any year: only the month counts
  // Counted after sign-in and compared as a difference, so earlier uploads do not matter.
  const auto uploads = Count("POST /v1/player/data/update");
  RollOver();
  EXPECT_EQ(Record(), ClaimedRecordOf(3));
  EXPECT_EQ(Count("POST /v1/player/data/update"), uploads);
}

TEST_F(ArtemisTest, ARecordOfAnotherMonthIsReplacedByTheConfiguredOne) {
  // The service holds the March record first, so the final ServerCopy check can pass only if the
  // roll-over uploaded its replacement.
  Record() = ClaimedRecordOf(3);
  artemis->SaveDailyRewards();
  ASSERT_TRUE(FramesUntil([&] { return !artemis->IsSaveRunning(); }));
  clock->SetMs(kStartMs + 31LL * 24 * 3600 * 1000);  // 12 April
  FetchServerTime();
  ASSERT_EQ(gaia->serverTime.Month(), 4);
  RollOver();
  ASSERT_TRUE(Record().has_value());
  EXPECT_EQ(Record()->Month, 4);
  for (const auto& day : Record()->Days) EXPECT_FALSE(day.WasClaimed) << day.Day;
  EXPECT_EQ(artemis->dailyRewards->GetStreakDays(), 0);
  EXPECT_EQ(ServerCopy(), Record());
}

TEST_F(ArtemisTest, TheSavedRecordReadsBackEqual) {
  Record() = ClaimedRecordOf(7);
  artemis->SaveDailyRewards();
  ASSERT_TRUE(FramesUntil([&] { return !artemis->IsSaveRunning(); }));
  EXPECT_EQ(ServerCopy(), ClaimedRecordOf(7));
  // Days 1 to 5 are claimed in ClaimedRecordOf, hence 5.
  EXPECT_EQ(artemis->dailyRewards->GetStreakDays(), 5);
}

}  // namespace
}  // namespace backendtest

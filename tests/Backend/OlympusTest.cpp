#include "Backend/BackendFixture.h"

#include "Vastion/Olympus/Olympus.h"

namespace backendtest {
namespace {

using vastion::Olympus;

class OlympusTest : public BackendFixture {
 protected:
  // Another player with a score, signed in on another device.
  void OtherPlayerScores(const std::string& device, int score) {
    // ASSERT macros leave only this helper, so the calling test runs on after a failure here.
    server::HttpClient raw = Raw();
    auto signIn = raw.Post("/v1/auth/device", {{"AndroidDeviceId", device}, {"CreateAccount", true}});
    ASSERT_TRUE(signIn.ok());
    auto posted = raw.Post("/v1/statistics/update",
                           {{"Statistics", {{{"StatisticName", "LeaderboardEvent"}, {"Value", score}}}}},
                           signIn->Json()["SessionTicket"].get<std::string>());
    ASSERT_TRUE(posted.ok());
    ASSERT_EQ(posted->status, 200) << posted->body;
  }
};

TEST_F(OlympusTest, TheLeaderboardHoldsEveryScoreInRankOrder) {
  OtherPlayerScores("device-a", 50);
  OtherPlayerScores("device-b", 70);
  SignIn();
  Olympus& olympus = context->olympus();
  olympus.Init();
  olympus.PostIntoLeaderboard(60);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Count("POST /v1/statistics/update"), 3u);
  olympus.GetLeaderboard(10);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(olympus.listLeaderboardPlayfab.size(), 3u);
  std::vector<int> scores;
  for (const auto& row : olympus.listLeaderboardPlayfab) scores.push_back(row.StatValue);
  EXPECT_EQ(scores, (std::vector<int>{70, 60, 50}));
  EXPECT_EQ(olympus.listLeaderboardPlayfab[1].PlayerId, PlayerId());
  EXPECT_TRUE(olympus.nextResetSchedule.has_value());  // the statistic resets every month

  olympus.GetUserRankPosition();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(olympus.currentUser.has_value());
  EXPECT_EQ(olympus.currentUser->PlayerId, PlayerId());
  EXPECT_EQ(olympus.currentUser->Position, 1);
}

TEST_F(OlympusTest, WithoutAScoreThePlayersRowStaysAsItWas) {
  OtherPlayerScores("device-a", 50);
  SignIn();
  Olympus& olympus = context->olympus();
  olympus.GetUserRankPosition();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(olympus.currentUser.has_value());
}

}  // namespace
}  // namespace backendtest

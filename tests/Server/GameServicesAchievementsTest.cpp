// Incremental achievements of the game-services stand-in, kept per game-services account.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

using GameServicesAchievements = ServerTest;

TEST_P(GameServicesAchievements, StepsAddUpPerAccount) {
  const Reply ann = Post("/v1/game-services/sign-in", {{"DisplayName", "Ann"}});
  const Reply bob = Post("/v1/game-services/sign-in", {{"DisplayName", "Bob"}});
  ASSERT_EQ(ann.status, 200);
  const std::string annToken = ann.body["Token"];
  const std::string id = "CgkIaaaaaaaaaaaaAQ";
  ASSERT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", id}, {"Steps", 2}}, annToken).status, 200);
  const Reply second = Post("/v1/game-services/achievements/increment", {{"AchievementId", id}, {"Steps", 3}}, annToken);
  EXPECT_EQ(second.body["CurrentSteps"], 5);
  const Reply list = Post("/v1/game-services/achievements/list", nlohmann::json::object(), annToken);
  ASSERT_EQ(list.body["Achievements"].size(), 1u);
  EXPECT_EQ(list.body["Achievements"][0]["CurrentSteps"], 5);
  EXPECT_TRUE(Post("/v1/game-services/achievements/list", nlohmann::json::object(), bob.body["Token"])
                  .body["Achievements"]
                  .empty());
}

TEST_P(GameServicesAchievements, IncrementsNeedAGameServicesSessionAndPositiveSteps) {
  const Reply ann = Post("/v1/game-services/sign-in", nlohmann::json::object());
  const std::string token = ann.body["Token"];
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "a"}, {"Steps", 1}}).code(), 4010);
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "a"}, {"Steps", 0}}, token).code(), 4001);
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "a b"}, {"Steps", 1}}, token).code(), 4001);
  const Player player = NewPlayer();
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "a"}, {"Steps", 1}}, player.ticket).code(),
            4010)
      << "a backend session ticket is not a game-services token";
}

PAIRLY_BOTH_BACKENDS(GameServicesAchievements);

}  // namespace
}  // namespace pairly_test

// Incremental achievements of the game-services stand-in, kept per game-services account. The
// title's achievements document is the console: it names each achievement and its total, past
// which an account's steps do not go; an id it does not define is refused.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

using GameServicesAchievements = ServerTest;

// Checks how achievement steps are counted for accounts that sign in to the game-services routes,
// which hand out a token of their own. Increment answers with the account's new state, and the
// list must agree with it. Entry finds an achievement in such a list and returns null when it is
// absent; the pointer leads into the reply's body, so the reply has to outlive it. The refusals
// separate a missing session, a malformed request and an undefined achievement by their codes.
const nlohmann::json* Entry(const Reply& list, const std::string& id) {
  for (const auto& entry : list.body["Achievements"]) {
    if (entry["AchievementId"] == id) return &entry;
  }
  return nullptr;
}

TEST_P(GameServicesAchievements, StepsAddUpPerAccount) {
  const Reply ann = Post("/v1/game-services/sign-in", {{"DisplayName", "Ann"}});
  const Reply bob = Post("/v1/game-services/sign-in", {{"DisplayName", "Bob"}});
  ASSERT_EQ(ann.status, 200);
  const std::string annToken = ann.body["Token"];
  const std::string id = "PAIRLY-ACH2-TIER-2";
  // Steps are added to what is there, not set: 2 and then 3 must give 5, in the answer and in the
  // list.
  ASSERT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", id}, {"Steps", 2}}, annToken).status, 200);
  const Reply second = Post("/v1/game-services/achievements/increment", {{"AchievementId", id}, {"Steps", 3}}, annToken);
  EXPECT_EQ(second.body["CurrentSteps"], 5);
  const Reply list = Post("/v1/game-services/achievements/list", nlohmann::json::object(), annToken);
  ASSERT_NE(Entry(list, id), nullptr) << list.body.dump();
  EXPECT_EQ((*Entry(list, id))["CurrentSteps"], 5);
  const Reply bobs = Post("/v1/game-services/achievements/list", nlohmann::json::object(), bob.body["Token"]);
  // Bob has sent no steps, yet his list holds the achievement with 0, so the entries come from the
  // title and only the count from the account.
  ASSERT_NE(Entry(bobs, id), nullptr);
  EXPECT_EQ((*Entry(bobs, id))["CurrentSteps"], 0);
}

TEST_P(GameServicesAchievements, TheConsoleNamesEveryAchievementAndItsStepsStopAtTheTotal) {
  const std::string token = Post("/v1/game-services/sign-in", nlohmann::json::object()).body["Token"];
  // "Campaign Hero — tier 1" takes 10 wins.
  const std::string id = "PAIRLY-ACH2-TIER-1";
  const Reply nearly = Post("/v1/game-services/achievements/increment", {{"AchievementId", id}, {"Steps", 9}}, token);
  EXPECT_EQ(nearly.body["CurrentSteps"], 9);
  EXPECT_EQ(nearly.body["TotalSteps"], 10);
  EXPECT_EQ(nearly.body["Unlocked"], false);
  const Reply past = Post("/v1/game-services/achievements/increment", {{"AchievementId", id}, {"Steps", 5}}, token);
  EXPECT_EQ(past.body["CurrentSteps"], 10);
  EXPECT_EQ(past.body["Unlocked"], true);
  const Reply list = Post("/v1/game-services/achievements/list", nlohmann::json::object(), token);
  ASSERT_EQ(list.body["Achievements"].size(), 18u) << "six achievements of three tiers";
  const nlohmann::json& entry = *Entry(list, id);
  EXPECT_EQ(entry["Name"], "Campaign Hero — tier 1");
  EXPECT_EQ(entry["CurrentSteps"], 10);
  EXPECT_EQ(entry["Unlocked"], true);
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "PAIRLY-ACH9-TIER-1"}, {"Steps", 1}}, token)
                .code(),
            4051);
}

TEST_P(GameServicesAchievements, IncrementsNeedAGameServicesSessionAndPositiveSteps) {
  const Reply ann = Post("/v1/game-services/sign-in", nlohmann::json::object());
  const std::string token = ann.body["Token"];
  // No achievement is called "a", so 4010 here and 4001 on the next line show that the session and
  // the fields are checked before the id is looked up.
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "a"}, {"Steps", 1}}).code(), 4010);
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "a"}, {"Steps", 0}}, token).code(), 4001);
  // The space makes the id malformed, although the token and the steps are in order.
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "a b"}, {"Steps", 1}}, token).code(), 4001);
  const Player player = NewPlayer();
  // The ticket is valid for the player routes, so the refusal shows that the two kinds of session
  // are kept apart.
  EXPECT_EQ(Post("/v1/game-services/achievements/increment", {{"AchievementId", "a"}, {"Steps", 1}}, player.ticket).code(),
            4010)
      << "a backend session ticket is not a game-services token";
}

PAIRLY_BOTH_BACKENDS(GameServicesAchievements);

}  // namespace
}  // namespace pairly_test

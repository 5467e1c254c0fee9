// Until the game-services stand-in exists the Android platform object only records what it is
// asked. These tests hold what callers rely on already: the object is there from the start,
// increments arrive in the order sent, and a new game-services start forgets the old account.

#include "Vastion/Platforms/PlatformsManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "Support/EngineFixture.h"

namespace vastion {
namespace {

using Request = AndroidPlatform::Request;

class PlatformsManagerTest : public testsupport::EngineFixture {
 protected:
  static AndroidPlatform& Android() { return *PlatformsManager::Instance()->androidPlatform; }
};

TEST_F(PlatformsManagerTest, TheAndroidObjectIsThereFromTheStartAndSignedOut) {
  ASSERT_NE(PlatformsManager::Instance()->androidPlatform, nullptr);
  EXPECT_TRUE(Android().authenticationCode.empty());
  EXPECT_FALSE(Android().isPlayGameLoginSuccess);
  EXPECT_TRUE(Android().requests.empty());
}

TEST_F(PlatformsManagerTest, IncrementsAreRecordedInTheOrderSent) {
  Android().AchievementsIncrementValue("ID-ONE", 0);
  Android().AchievementsIncrementValue("ID-TWO", -3);
  Android().ShowAchievementsUI();
  EXPECT_EQ(Android().requests,
            (std::vector<Request>{{"AchievementsIncrementValue", "ID-ONE", 0},
                                  {"AchievementsIncrementValue", "ID-TWO", -3},
                                  {"ShowAchievementsUI", "", 0}}));
}

TEST_F(PlatformsManagerTest, ANewGameServicesStartForgetsTheOldAccountAndSignsIn) {
  Android().authenticationCode = "old-code";
  Android().isPlayGameLoginSuccess = true;
  Android().InitGooglePlayGame();
  EXPECT_TRUE(Android().authenticationCode.empty());
  EXPECT_FALSE(Android().isPlayGameLoginSuccess);
  EXPECT_EQ(Android().requests,
            (std::vector<Request>{{"InitGooglePlayGame", "", 0}, {"SignInGooglePlayGame", "", 0}}));
}

TEST_F(PlatformsManagerTest, ANewRunStartsWithANewObject) {
  Android().InitFirebase();
  StartEngine();
  EXPECT_TRUE(Android().requests.empty());
}

}  // namespace
}  // namespace vastion

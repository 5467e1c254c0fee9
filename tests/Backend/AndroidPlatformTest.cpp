// The platform object against the real service in this process: the game-services account
// signs in against the service's identity and hands over a code the backend sign-in takes,
// increments reach the account's achievements, the overview shows them, and the app services
// keep their anonymous user. The edge cases are those callers depend on: a second start
// forgets the old code, a sign-in counts even when its code never comes, and every increment's
// answer is logged, refused or not.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Backend/BackendFixture.h"
#include "Platform/AppServices/AppServices.h"
#include "Platform/GameServices/GameServicesAccount.h"
#include "Vastion/Platforms/PlatformsManager.h"
#include "Vastion/Utils/DebugLog.h"

namespace backendtest {
namespace {

using vastion::AndroidPlatform;
using vastion::DebugLog;

class AndroidPlatformTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    DebugLog::enabled = true;
    DebugLog::sink = [this](std::string_view line) {
      std::lock_guard lock(m_linesMutex);
      m_lines.emplace_back(line);
      if (onLine) onLine(line);
    };
  }
  void TearDown() override {
    if (Engine()) Android().WaitForAppServices();
    DebugLog::sink = nullptr;
    DebugLog::enabled = vastion::GameSettings::DEBUGABLE_BUILD;
    BackendFixture::TearDown();
  }
  bool Engine() const { return engine != nullptr; }
  AndroidPlatform& Android() { return *context->platforms().androidPlatform; }
  std::vector<std::string> Lines() {
    std::lock_guard lock(m_linesMutex);
    return m_lines;
  }
  bool Logged(const std::string& line) {
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool SignInToGameServices() {
    Android().InitGooglePlayGame();
    return FramesUntil([this] { return Android().playGameSignInEnded; }) && !Android().authenticationCode.empty();
  }
  static std::string IncrementLine(const std::string& id, int steps) {
    return "ZTLib GPGS : Achievements succes increment, ID : " + id + " , by value : " + std::to_string(steps);
  }

  // Runs on the main thread as each line is written (before the SDK's caller hears the answer).
  std::function<void(std::string_view)> onLine;

 private:
  std::mutex m_linesMutex;
  std::vector<std::string> m_lines;
};

TEST_F(AndroidPlatformTest, TheGameServicesCodeSignsInToTheBackendAsThatAccountsPlayer) {
  ASSERT_TRUE(SignInToGameServices());
  EXPECT_TRUE(Android().isPlayGameLoginSuccess);
  EXPECT_TRUE(Logged("ZTLib GPGS : Login success"));
  // With no folder handed in, the device keeps its own account in its private folder.
  EXPECT_TRUE(std::filesystem::exists(dataDir / vastion::PlatformsManager::GAME_SERVICES_FOLDER /
                                      platform::GameServicesAccount::FILE_NAME));
  for (const std::string& line : Lines()) {
    EXPECT_EQ(line.find(Android().authenticationCode), std::string::npos) << "the code is never logged: " << line;
  }
  pandora->authenticationPandora->LoginWithPlayGames();
  ASSERT_TRUE(Settle());
  const std::string player = PlayerId();
  ASSERT_FALSE(player.empty());

  // The next start of the same device keeps its game-services account and so its player.
  StartEngine();
  pandora = &context->pandora();
  pandora->serviceUrl = service->baseUrl();
  pandora->Init();
  ASSERT_TRUE(SignInToGameServices());
  pandora->authenticationPandora->LoginWithPlayGames();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayerId(), player);
}

TEST_F(AndroidPlatformTest, ASecondStartForgetsTheOldCodeAndGetsANewOne) {
  ASSERT_TRUE(SignInToGameServices());
  const std::string first = Android().authenticationCode;
  Android().InitGooglePlayGame();
  EXPECT_TRUE(Android().authenticationCode.empty());
  EXPECT_FALSE(Android().isPlayGameLoginSuccess);
  EXPECT_FALSE(Android().playGameSignInEnded);
  ASSERT_TRUE(FramesUntil([this] { return Android().playGameSignInEnded; }));
  EXPECT_FALSE(Android().authenticationCode.empty());
  EXPECT_NE(Android().authenticationCode, first) << "a code serves once";
}

TEST_F(AndroidPlatformTest, ASignInCountsEvenWhenItsCodeNeverComes) {
  // The service goes away between the sign-in's answer and the code request.
  onLine = [this](std::string_view line) {
    if (line.find("GameServices : signed in") == 0) StopService();
  };
  Android().InitGooglePlayGame();
  ASSERT_TRUE(FramesUntil([this] { return Android().playGameSignInEnded; }));
  EXPECT_TRUE(Android().isPlayGameLoginSuccess);
  EXPECT_TRUE(Android().authenticationCode.empty());
}

TEST_F(AndroidPlatformTest, AFailedSignInLeavesNoCodeAndNoSuccess) {
  StopService();
  Android().InitGooglePlayGame();
  ASSERT_TRUE(FramesUntil([this] { return Android().playGameSignInEnded; }));
  EXPECT_FALSE(Android().isPlayGameLoginSuccess);
  EXPECT_TRUE(Android().authenticationCode.empty());
}

TEST_F(AndroidPlatformTest, EveryIncrementIsLoggedWhetherTheServiceTookItOrNot) {
  // Not started at all, refused by a signed-out SDK, nothing to add, taken.
  Android().AchievementsIncrementValue("PAIRLY-ACH2-TIER-1", 2);
  EXPECT_TRUE(Logged(IncrementLine("PAIRLY-ACH2-TIER-1", 2)));
  StopService();
  Android().InitGooglePlayGame();
  ASSERT_TRUE(FramesUntil([this] { return Android().playGameSignInEnded; }));
  Android().AchievementsIncrementValue("PAIRLY-ACH2-TIER-2", 3);
  ASSERT_TRUE(FramesUntil([this] { return Logged(IncrementLine("PAIRLY-ACH2-TIER-2", 3)); }));
  RestartService();
  ASSERT_TRUE(SignInToGameServices());
  Android().AchievementsIncrementValue("PAIRLY-ACH1-TIER-1", 0);
  Android().AchievementsIncrementValue("PAIRLY-ACH2-TIER-3", 4);
  ASSERT_TRUE(FramesUntil([this] { return Logged(IncrementLine("PAIRLY-ACH2-TIER-3", 4)); }));
  EXPECT_TRUE(Logged(IncrementLine("PAIRLY-ACH1-TIER-1", 0)));
}

TEST_F(AndroidPlatformTest, TheOverviewShowsWhatTheServiceHoldsForTheAccount) {
  ASSERT_TRUE(SignInToGameServices());
  Android().AchievementsIncrementValue("PAIRLY-ACH2-TIER-1", 2);
  Android().AchievementsIncrementValue("PAIRLY-ACH2-TIER-1", 3);
  Android().AchievementsIncrementValue("PAIRLY-ACH4-TIER-1", 1);
  Android().ShowAchievementsUI();
  ASSERT_TRUE(FramesUntil([this] { return engine->world().Find("gameServicesAchievements") != nullptr; }));
  Frames(1);
  // Every achievement of the console, named, with the account's steps toward its total.
  std::map<std::string, std::string> shown;
  for (int i = 0; engine->world().Find("rowAchievement[" + std::to_string(i) + "]") != nullptr; ++i) {
    engine::Element* row = engine->world().Find("rowAchievement[" + std::to_string(i) + "]");
    shown[row->Find("txtAchievement")->GetComponent<engine::Text>()->text] =
        row->Find("txtSteps")->GetComponent<engine::Text>()->text;
  }
  EXPECT_EQ(shown.size(), 18u);
  EXPECT_EQ(shown["Campaign Hero — tier 1"], "5 / 10");
  EXPECT_EQ(shown["Campaign Hero — tier 2"], "0 / 50");
  EXPECT_EQ(shown["Season Champion — tier 1"], "Unlocked");
  EXPECT_EQ(engine->world().Find("gameServicesAchievements/txtSummary")->GetComponent<engine::Text>()->text,
            "1 of 18 unlocked");
  engine->world().Find("gameServicesAchievements/btnClose")->GetComponent<engine::Button>()->Click();
  Frames(1);
  EXPECT_EQ(engine->world().Find("gameServicesAchievements"), nullptr);
}

TEST_F(AndroidPlatformTest, AppServicesKeepOneAnonymousUserFromRunToRun) {
  Android().InitFirebase();
  Android().WaitForAppServices();
  ASSERT_NE(Android().firebaseApp.load(), nullptr);
  ASSERT_NE(Android().firebaseAuth.load(), nullptr);
  const std::filesystem::path user = dataDir / platform::AppServices::FOLDER / platform::AppServices::ANONYMOUS_USER_FILE;
  ASSERT_TRUE(std::filesystem::exists(user));
  const auto first = std::filesystem::last_write_time(user);
  std::ifstream in(user);
  std::string id;
  in >> id;
  StartEngine();
  Android().InitFirebase();
  Android().WaitForAppServices();
  std::ifstream again(user);
  std::string sameId;
  again >> sameId;
  EXPECT_EQ(sameId, id);
  EXPECT_EQ(std::filesystem::last_write_time(user), first);
  EXPECT_TRUE(Lines().empty()) << "a sign-in that worked logs nothing";
}

TEST_F(AndroidPlatformTest, AppServicesFailuresAreOnlyLogged) {
  struct Case {
    const char* name;
    std::filesystem::path inTheWay;  // a folder or file standing where the SDK writes
    bool asFolder;
    std::string expectedStart;
  };
  const std::filesystem::path folder = dataDir / platform::AppServices::FOLDER;
  const std::vector<Case> cases{
      {"no folder", folder, false, "Firebase ZTLib : Dependencies not resolved"},
      {"no user file", folder / platform::AppServices::ANONYMOUS_USER_FILE, true, "Firebase ZTLib : Error signin anon "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    if (c.asFolder) {
      std::filesystem::create_directories(c.inTheWay);
    } else {
      std::ofstream(c.inTheWay) << "not a folder";
    }
    StartEngine();
    Android().InitFirebase();
    Android().WaitForAppServices();
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(c.expectedStart, 0), 0u) << lines.back();
  }
}

}  // namespace
}  // namespace backendtest

// The cheats menu on the headless engine: the shipped build has no way to it; in a cheat build
// its local shortcuts (the easy season, the test notification, the forced crash) do what they
// say. Its grants through
// the service are played in tests/e2e/CheatsTest.cpp.
#include <memory>
#include <vector>

#include "Engine/Ui/Button.h"
#include "Platform/Notifications/NotificationSchedule.h"
#include "Platform/Notifications/NotificationService.h"
#include "Scripts/Layouts/Cheats.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/MenuFixture.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace pairly {
namespace {

using CheatsScreenTest = MenuFixture;

TEST_F(CheatsScreenTest, OnlyACheatBuildRegistersTheCheatsMenu) {
  SetUpGame({});
  EXPECT_EQ(engine->screens().Has("Cheats"), vastion::GameSettings::IS_CHEAT);
  if constexpr (vastion::GameSettings::IS_CHEAT) return;
  // Asked for by name, as the options screen's cheats button would: the player stays.
  Open("Home");
  Open("Cheats");
  EXPECT_EQ(engine->activeScene(), "Home");
  // A button bound to it is switched off in this build.
  engine::Element holder("holder");
  auto& button = holder.AddComponent<engine::Button>();
  context->gaia().BindSceneButton(&button, "Cheats");
  EXPECT_FALSE(button.interactable);
}

class CheatBuildTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
    RegisterCheatScreens(*engine);  // as a cheat build's RegisterScreens does
    context->events().Init();
    Open("Home");
    Open("Cheats");
    ASSERT_EQ(engine->activeScene(), "Cheats");
  }
};

TEST_F(CheatBuildTest, TheEasySeasonDealsThreePairsForTheRestOfTheRunAndBackLeadsHome) {
  ASSERT_EQ(context->events().levelPairSeasonal, 50);
  Play("tap btnEasyEvent");
  EXPECT_EQ(context->events().levelPairSeasonal, Cheats::EasySeasonalPairs);
  EXPECT_EQ(ClickCount(), 1);
  Play("back\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(context->events().levelPairSeasonal, Cheats::EasySeasonalPairs);
}

// Keeps what it is asked to show.
class KeptNotifications final : public platform::NotificationPresenter {
 public:
  explicit KeptNotifications(std::vector<platform::ScheduledNotification>& shown) : m_shown(shown) {}
  void Show(const platform::ScheduledNotification& notification, const platform::NotificationChannel*) override {
    m_shown.push_back(notification);
  }

 private:
  std::vector<platform::ScheduledNotification>& m_shown;
};

TEST_F(CheatBuildTest, TheTestNotificationIsScheduledThreeSecondsOnAndShownByTheRunningGame) {
  std::vector<platform::ScheduledNotification> shown;
  context->platforms().androidPlatform->notificationService =
      std::make_shared<platform::NotificationService>(dataDir, std::make_unique<KeptNotifications>(shown));
  const auto pressed = engine->clock().UtcNow();
  Play("tap btnLocalPN");
  EXPECT_EQ(ClickCount(), 1);
  const auto pending = platform::NotificationSchedule(dataDir).Read().pending;
  ASSERT_EQ(pending.size(), 1u);
  ASSERT_TRUE(pending.contains(0));
  const platform::ScheduledNotification& test = pending.at(0);
  EXPECT_EQ(test.title, "Test PN 1");
  EXPECT_EQ(test.text, "This is test 1");
  EXPECT_EQ(test.channel, "AND_PN_ZT");
  EXPECT_EQ(test.smallIcon, "icon_small");
  EXPECT_EQ(test.largeIcon, "icon_large");
  // Three seconds from the moment of the press, within the frame the tap took.
  const auto seconds = [&test](engine::DateTime from) {
    return static_cast<double>(test.fireTime.UtcTicks() - from.UtcTicks()) / engine::DateTime::TicksPerSecond;
  };
  EXPECT_GE(seconds(pressed), Cheats::TestNotificationSeconds - 0.001);
  EXPECT_LE(seconds(engine->clock().UtcNow()), Cheats::TestNotificationSeconds + 0.001);

  // The running game looks for what fell due every few seconds.
  Play("advance 10.5");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front(), test);
  EXPECT_TRUE(platform::NotificationSchedule(dataDir).Read().pending.empty());
}

TEST_F(CheatBuildTest, TheCrashButtonEndsTheGameAbnormally) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Play("tap btnTestCrash"), "");
}

}  // namespace
}  // namespace pairly

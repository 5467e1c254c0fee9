// The reminders: the shipped table is well formed; a start schedules every line at its delay
// from then with the texts of the chosen language; after a match the energy reminder moves to
// when the energy is full again; switching off cancels them all; a run that started with
// reminders off touches no notification.
#include "Scripts/Managers/PushNotificationsManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Engine/Resources/Resources.h"
#include "Scripts/Managers/StoreManager.h"
#include "Support/GameEngineFixture.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Iris/Iris.h"
#include "Vastion/Platforms/PlatformsManager.h"
#include "Vastion/Utils/ReadCSV.h"

namespace pairly {
namespace {

namespace Enums = vastion::Enums;

// Fire times are kept to the millisecond.
constexpr double kMillisecond = 1.0 / 60'000;

// Shows nothing. The tests judge reminders by the stored schedule, so the service only needs some
// presenter to be built with.
class NoPresenter final : public platform::NotificationPresenter {
 public:
  void Show(const platform::ScheduledNotification&, const platform::NotificationChannel*) override {}
};

class PushNotificationsManagerTest : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    std::vector<engine::TextResource> languages;
    for (const char* name : {"bundlestring_en", "bundlestring_in", "bundlestring_it", "bundlestring_sp"}) {
      languages.push_back(*engine::Resources::LoadText(std::string("strings/") + name));
    }
    context->hermes().Init(std::move(languages));
    context->hermes().SetLanguage(Enums::Language::ENGLISH);
    table = *engine::Resources::LoadText("tables/reminders");
    context->platforms().androidPlatform->notificationService =
        std::make_shared<platform::NotificationService>(dataDir, std::make_unique<NoPresenter>());
  }

  // Reads the schedule afresh on each call, so a result always reflects the last change but an
  // older result does not follow later ones.
  platform::NotificationState Pending() const { return platform::NotificationSchedule(dataDir).Read(); }
  // Minutes from now to the fire time of the pending notification `id`.
  double MinutesUntil(std::int32_t id) const {
    // Binding the reference to a member of the returned temporary keeps the whole temporary alive
    // until the function ends.
    const auto& pending = Pending().pending;
    // A reminder that is not pending gives -1, which lies far from every delay the tests expect,
    // so a missing one fails the comparison instead of throwing.
    if (!pending.contains(id)) return -1;
    return (pending.at(id).fireTime.UtcTicks() - engine->clock().UtcNow().UtcTicks()) /
           (60.0 * engine::DateTime::TicksPerSecond);
  }

  engine::TextResource table;
};

TEST_F(PushNotificationsManagerTest, TheShippedTableIsWellFormedAndHoldsTheEnergyReminder) {
  std::set<std::int32_t> ids;
  const auto lines = vastion::ReadCSV().Read(table);
  EXPECT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    const auto fields = vastion::ReadCSV::Split(line);
    ASSERT_EQ(fields.size(), 4u) << line;
    const auto id = vastion::ReadCSV::ReadNumber<std::int32_t>(fields[0]);
    const auto days = vastion::ReadCSV::ReadNumber<std::int32_t>(fields[3]);
    ASSERT_TRUE(id && days) << line;
    EXPECT_NE(*id, 0) << "0 means every notification to the cancel: " << line;
    EXPECT_TRUE(ids.insert(*id).second) << "identifier twice: " << line;
    EXPECT_GE(*days, 1) << line;
    for (Enums::Language language : {Enums::Language::ENGLISH, Enums::Language::INDONESIA, Enums::Language::ITALY,
                                     Enums::Language::SPAIN}) {
      context->hermes().SetLanguage(language);
      EXPECT_FALSE(context->hermes().GetString(std::string(fields[1])).empty()) << line;
      EXPECT_FALSE(context->hermes().GetString(std::string(fields[2])).empty()) << line;
    }
  }
  EXPECT_TRUE(ids.contains(PushNotificationsManager::EnergyReminderID));
}

TEST_F(PushNotificationsManagerTest, AStartSchedulesEveryLineAtItsDelayInTheChosenLanguage) {
  context->hermes().SetLanguage(Enums::Language::ITALY);
  const engine::TextResource shortTable{"reminders", "ID;title;content;days\n3;PN_TITLE_3;PN_CONTENT_3;3\n"
                                                     "1;PN_TITLE_1;PN_CONTENT_1;1;an extra field\n"};
  PushNotificationsManager::PushNotificationsInit(*context, shortTable);

  const platform::NotificationState state = Pending();
  EXPECT_EQ(state.channels.at("AND_PN_ZT"),
            (platform::NotificationChannel{"AND_PN_ZT", "Android Zemtora PN", "Generic Notifications"}));
  ASSERT_EQ(state.pending.size(), 2u);
  const auto& energy = state.pending.at(3);
  EXPECT_EQ(energy.title, "Energia al massimo!");
  EXPECT_EQ(energy.text, context->hermes().GetString("PN_CONTENT_3"));
  EXPECT_EQ(energy.channel, "AND_PN_ZT");
  EXPECT_EQ(energy.smallIcon, "icon_small");
  EXPECT_EQ(energy.largeIcon, "icon_large");
  EXPECT_NEAR(MinutesUntil(3), 4320, kMillisecond);
  EXPECT_NEAR(MinutesUntil(1), 1440, kMillisecond);
  ASSERT_TRUE(context->iris().listLocalPN);
  EXPECT_EQ(context->iris().listLocalPN->front().IDPushNotification(), 3);  // table order
}

TEST_F(PushNotificationsManagerTest, AMalformedLineIsLeftOutAndTheOthersAreScheduled) {
  const engine::TextResource table{"reminders", "ID;title;content;days\n1;PN_TITLE_1;PN_CONTENT_1\n"
                                                "x;PN_TITLE_2;PN_CONTENT_2;1\n4;PN_TITLE_4;PN_CONTENT_4;1.5\n"
                                                "5;PN_TITLE_5;PN_CONTENT_5;2\n"};
  PushNotificationsManager::PushNotificationsInit(*context, table);
  const auto pending = Pending().pending;
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_TRUE(pending.contains(5));
}

struct EnergyCase {
  const char* name;
  std::int32_t energy;
  double minutes;  // until the energy reminder afterwards
};

class EnergyReminderTest : public PushNotificationsManagerTest, public ::testing::WithParamInterface<EnergyCase> {};

// Below 10 the delay is ten minutes for each missing energy: (10 - 4) * 10 = 60, and 100 when
// empty. From 10 upwards the reminder stays at two days, 2 * 1440 = 2880 minutes. The lambda turns
// the case names into test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Balances, EnergyReminderTest,
                         ::testing::Values(EnergyCase{"Empty", 0, 100}, EnergyCase{"Four", 4, 60},
                                           EnergyCase{"OneShort", 9, 10}, EnergyCase{"Full", 10, 2880},
                                           EnergyCase{"MoreThanFull", 25, 2880}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(EnergyReminderTest, MovesToWhenTheEnergyIsFullAgainAndOnlyBelowFull) {
  PushNotificationsManager::PushNotificationsInit(*context, table);
  const double otherBefore = MinutesUntil(1);
  context->store().playerEnergies = GetParam().energy;
  PushNotificationsManager::UpdateTimePNEnergy(*context);
  EXPECT_NEAR(MinutesUntil(PushNotificationsManager::EnergyReminderID), GetParam().minutes, kMillisecond);
  EXPECT_NEAR(MinutesUntil(1), otherBefore, kMillisecond);  // the others stay where they were
}

TEST_F(PushNotificationsManagerTest, ARunThatStartedWithRemindersOffTouchesNoNotification) {
  // A schedule left by an earlier run, and reminders never set up in this one.
  platform::NotificationSchedule(dataDir).Schedule(
      {3, "AND_PN_ZT", "t", "x", "icon_small", "icon_large", engine->clock().UtcNow().AddDays(1)});
  context->store().playerEnergies = 0;
  PushNotificationsManager::UpdateTimePNEnergy(*context);
  context->iris().CancelLocalNotifications(0);
  EXPECT_NEAR(MinutesUntil(3), 1440, kMillisecond);
}

TEST_F(PushNotificationsManagerTest, SwitchingOffCancelsEveryReminderOfTheGame) {
  PushNotificationsManager::PushNotificationsInit(*context, table);
  ASSERT_FALSE(Pending().pending.empty());
  context->iris().CancelLocalNotifications(0);
  EXPECT_TRUE(Pending().pending.empty());
}

TEST_F(PushNotificationsManagerTest, CancellingOneIdentifierLeavesTheOthers) {
  PushNotificationsManager::PushNotificationsInit(*context, table);
  const std::size_t before = Pending().pending.size();
  context->iris().CancelLocalNotifications(2);
  EXPECT_EQ(Pending().pending.size(), before - 1);
  EXPECT_FALSE(Pending().pending.contains(2));
}

}  // namespace
}  // namespace pairly

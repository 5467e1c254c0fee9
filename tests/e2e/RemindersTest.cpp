// The reminders through the real screens and the real service: every start with reminders on
// schedules the whole reminder table from then, a match with energy below full moves the energy
// reminder to when the energy is full again, switching off leaves nothing pending, and
// `pairly --deliver-reminders` from the user's timer shows what fell due exactly once.
#include <cstdio>
#include <map>
#include <string>

#include "Engine/Resources/Resources.h"
#include "Platform/Notifications/NotificationSchedule.h"
#include "Scripts/Managers/PushNotificationsManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Iris/Iris.h"
#include "Vastion/Utils/ReadCSV.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

constexpr const char* kStart = "2027-03-01T10:00";

class RemindersTest : public e2e::OnlineGameTest {
 protected:
  platform::NotificationState Schedule() const { return platform::NotificationSchedule(dataDir).Read(); }
  // Minutes from the game's clock now to the pending notification `id`; -1 when none.
  double MinutesUntil(std::int32_t id) const {
    const auto pending = Schedule().pending;
    if (!pending.contains(id)) return -1;
    return (pending.at(id).fireTime.UtcTicks() - engine->clock().UtcNow().UtcTicks()) /
           (60.0 * engine::DateTime::TicksPerSecond);
  }
  // The shipped table's identifiers with their delays in days.
  static std::map<std::int32_t, std::int32_t> Table() {
    std::map<std::int32_t, std::int32_t> table;
    for (const std::string& line : vastion::ReadCSV().Read(*engine::Resources::LoadText("tables/reminders"))) {
      const auto fields = vastion::ReadCSV::Split(line);
      table[*vastion::ReadCSV::ReadNumber<std::int32_t>(fields[0])] = *vastion::ReadCSV::ReadNumber<std::int32_t>(fields[3]);
    }
    return table;
  }
  void PlayTheFirstMission() {
    Play("tap btnCampaign\nwait-screen Campaign\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
    WinMatch();
    Play("wait-screen Campaign\nframes 1");
  }
  // `pairly --deliver-reminders --now NOW` on this test's folder, as the user's timer runs it, on
  // a desktop without a session bus (the reminders go to its output); gives what it printed.
  std::string DeliverReminders(const char* now) const {
    const std::string command = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR='" + dataDir.string() + "' '" +
                                PAIRLY_BIN_DIR + "/pairly' --deliver-reminders --data-dir '" + dataDir.string() +
                                "' --now " + now + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    std::string printed;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
    EXPECT_EQ(::pclose(out), 0) << printed;
    return printed;
  }
};

TEST_F(RemindersTest, EveryStartSchedulesTheTableAndAMatchMovesTheEnergyReminder) {
  FirstStart(kStart);
  const auto table = Table();
  ASSERT_EQ(Schedule().pending.size(), table.size());
  for (const auto& [id, days] : table) {
    // Scheduled at first loading, a few minutes of tutorial ago at most.
    EXPECT_LE(MinutesUntil(id), days * 1440.0) << id;
    EXPECT_GT(MinutesUntil(id), days * 1440.0 - 5) << id;
  }
  EXPECT_EQ(Schedule().pending.at(1).title, "Your daily reward is waiting");

  // Down to 5 energy; the next start reads it and schedules everything again from then.
  ChangeBalance("EG", 5 - context->store().playerEnergies);
  Restart("2027-03-03T09:00");
  for (const auto& [id, days] : table) EXPECT_NEAR(MinutesUntil(id), days * 1440.0, 1) << id;
  const double dailyBefore = MinutesUntil(1);

  PlayTheFirstMission();
  ASSERT_EQ(context->store().playerEnergies, 4);
  // Six points short, ten minutes each; moved after the match, seconds ago.
  EXPECT_NEAR(MinutesUntil(PushNotificationsManager::EnergyReminderID), 60, 1);
  EXPECT_NEAR(MinutesUntil(1), dailyBefore, 1);  // the others stay
  EXPECT_EQ(Schedule().pending.size(), table.size());
}

TEST_F(RemindersTest, SwitchedOffNothingIsPendingAndNothingIsScheduledAgain) {
  FirstStart(kStart);
  ASSERT_FALSE(Schedule().pending.empty());
  // Switched off on the options screen: the setting saved, every reminder of the game cancelled.
  Play("tap btnSettings\nwait-screen Settings\ntap toggleNotifications\nframes 1");
  EXPECT_FALSE(context->hestia().dataSettings.EnablePushNotifications());
  EXPECT_TRUE(Schedule().pending.empty());
  Play("back\nwait-screen Home");

  Restart();
  EXPECT_FALSE(context->iris().listLocalPN);
  PlayTheFirstMission();  // below full energy afterwards, and still nothing moves
  EXPECT_TRUE(Schedule().pending.empty());
}

TEST_F(RemindersTest, TheTimersDeliveryRunShowsWhatFellDueOnce) {
  FirstStart(kStart);
  const std::size_t reminders = Table().size();
  engine.reset();  // the game is closed
  EXPECT_EQ(DeliverReminders("2027-03-01T12:00"), "pairly: 0 reminders delivered\n");

  const std::string delivered = DeliverReminders("2027-03-02T10:30");  // a day and a half hour on
  EXPECT_NE(delivered.find("notification 1 [Android Zemtora PN] Your daily reward is waiting: "
                           "Open Pairly and collect today's reward!"),
            std::string::npos)
      << delivered;
  EXPECT_NE(delivered.find("pairly: 1 reminder delivered\n"), std::string::npos) << delivered;
  EXPECT_EQ(DeliverReminders("2027-03-02T10:30"), "pairly: 0 reminders delivered\n");
  EXPECT_FALSE(Schedule().pending.contains(1));
  EXPECT_EQ(Schedule().pending.size(), reminders - 1);

  // A week on, the rest, once.
  EXPECT_NE(DeliverReminders("2027-03-09T10:30").find("pairly: 4 reminders delivered\n"), std::string::npos);
  EXPECT_TRUE(Schedule().pending.empty());
  EXPECT_EQ(DeliverReminders("2027-03-09T10:30"), "pairly: 0 reminders delivered\n");
}

}  // namespace
}  // namespace pairly

// The local-notification service: what fell due is shown once, by the running game at its
// time or by a later delivery run, and a desktop without a notification service gets a log line.
#include "Platform/Notifications/NotificationService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Notifications/DesktopNotifier.h"
#include "Platform/Notifications/NotificationDelivery.h"
#include "Support/EngineFixture.h"

namespace platform {
namespace {

// Runs the notification service against a presenter that writes to a vector instead of a desktop.
// The services built by the fixture share its dataDir and its vector, so a second service can play
// the part of a later delivery run. Time comes from the engine's clock: DeliverDue is handed a
// moment directly, while an attached delivery follows the clock as Advance moves it. The last test
// leaves the service out and drives the desktop notifier with its log going to a string stream.
struct Shown {
  std::int32_t id;
  std::string title;
  std::string channelName;  // empty: the channel was not registered
};

class RecordingPresenter final : public NotificationPresenter {
 public:
  explicit RecordingPresenter(std::vector<Shown>& shown) : m_shown(shown) {}
  void Show(const ScheduledNotification& notification, const NotificationChannel* channel) override {
    m_shown.push_back({notification.id, notification.title, channel != nullptr ? channel->name : ""});
  }

 private:
  // A reference, because the service owns the presenter; the vector must outlive each service that
  // writes to it.
  std::vector<Shown>& m_shown;
};

class NotificationServiceTest : public testsupport::EngineFixture {
 protected:
  std::shared_ptr<NotificationService> MakeService() {
    return std::make_shared<NotificationService>(dataDir, std::make_unique<RecordingPresenter>(shown));
  }
  ScheduledNotification Due(std::int32_t id, double secondsFromNow, std::string channel = "AND_PN_ZT") {
    return {id, std::move(channel), "reminder " + std::to_string(id), "text", "icon_small", "icon_large",
            engine->clock().UtcNow().AddSeconds(secondsFromNow)};
  }

  std::vector<Shown> shown;
};

TEST_F(NotificationServiceTest, ADeliveryRunShowsWhatIsDueOnceOnItsChannel) {
  auto service = MakeService();
  service->RegisterChannel({"AND_PN_ZT", "Android Zemtora PN", "Generic Notifications"});
  service->Schedule(Due(1, 60));
  service->Schedule(Due(2, 3600, "never-registered"));
  service->Schedule(Due(3, 7200));
  // Reminder 2 falls due at exactly this moment and counts as due, so the bound is inclusive;
  // reminder 3, an hour later, stays pending.
  const engine::DateTime later = engine->clock().UtcNow().AddSeconds(3600);

  EXPECT_EQ(MakeService()->DeliverDue(later), 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].id, 1);
  EXPECT_EQ(shown[0].channelName, "Android Zemtora PN");
  EXPECT_EQ(shown[1].id, 2);
  EXPECT_EQ(shown[1].channelName, "");  // shown all the same
  EXPECT_EQ(MakeService()->DeliverDue(later), 0);  // the next run finds nothing more
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(NotificationServiceTest, AnUpdateAfterTheReminderWasShownSchedulesItAgain) {
  auto service = MakeService();
  service->Schedule(Due(3, 10));
  ASSERT_EQ(service->DeliverDue(engine->clock().UtcNow().AddSeconds(10)), 1);
  service->Update(Due(3, 600));
  // Id 3 was no longer pending, so the update has to add it rather than look for an entry to
  // replace.
  EXPECT_EQ(service->schedule().Read().pending.size(), 1u);
}

TEST_F(NotificationServiceTest, TheRunningGameShowsAReminderWhenItFallsDueAndOnlyThen) {
  auto service = MakeService();
  NotificationDelivery::Attach(*engine, service);
  service->Schedule(Due(4, 95));
  // 95 s lies between the first stop at 60 s and the second at 120 s; the third stop shows that it
  // is not repeated.
  Advance(60);
  EXPECT_TRUE(shown.empty());
  Advance(60);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, 4);
  Advance(60);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(service->schedule().Read().pending.empty());
}

// Sets an environment variable for one test and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // Copied before the variable changes, since setenv and unsetenv may invalidate the pointer
    // from getenv.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable was unset, which is restored differently from one set
    // to an empty value.
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST_F(NotificationServiceTest, WithoutASessionBusTheDesktopNotifierWritesALogLine) {
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv runtime("XDG_RUNTIME_DIR", dataDir.c_str());  // no bus socket there
  // Guards the rest: with a bus found, the notifier would have no reason to write the line
  // compared below.
  ASSERT_FALSE(DesktopNotifier::HasSessionBus());
  std::ostringstream log;
  DesktopNotifier notifier(dataDir, log);
  const NotificationChannel channel{"AND_PN_ZT", "Android Zemtora PN", "Generic Notifications"};
  notifier.Show(Due(3, 0), &channel);
  EXPECT_EQ(log.str(), "pairly: no desktop notification (no session bus); notification 3 [Android Zemtora PN] "
                       "reminder 3: text\n");
}

}  // namespace
}  // namespace platform

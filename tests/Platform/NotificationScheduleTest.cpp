// The local-notification schedule in the private folder: one pending notification per
// identifier, the same instants after a restart, whole after a kill at any moment, no change
// lost when two processes change it at once, and a damaged file mended without stopping.
#include "Platform/Notifications/NotificationSchedule.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Files/AtomicFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// 2027-03-01T10:00:00Z
constexpr std::int64_t kStartUnixMs = 1803895200000;

engine::DateTime At(double minutesAfterStart) {
  return engine::DateTime::FromUnixTicks(kStartUnixMs * 10'000).AddSeconds(minutesAfterStart * 60);
}

ScheduledNotification Reminder(std::int32_t id, double minutes, std::string title = "title") {
  return {id, "AND_PN_ZT", std::move(title), "text", "icon_small", "icon_large", At(minutes)};
}

class NotificationScheduleTest : public ::testing::Test {
 protected:
  NotificationScheduleTest() {
    std::string pattern = (fs::temp_directory_path() / "notification-schedule-XXXXXX").string();
    m_folder = ::mkdtemp(pattern.data());
  }
  ~NotificationScheduleTest() override { fs::remove_all(m_folder); }

  // A schedule as one run of a program sees it; its warnings are kept.
  NotificationSchedule Open() {
    NotificationSchedule schedule(m_folder);
    schedule.warn = [this](std::string_view line) { warnings.emplace_back(line); };
    return schedule;
  }
  void WriteFile(const std::string& text) const { std::ofstream(m_folder / NotificationSchedule::FileName) << text; }
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
      if (entry.path().filename().string().find(AtomicFile::SetAsideMark) != std::string::npos) found.push_back(entry);
    }
    return found;
  }

  fs::path m_folder;
  std::vector<std::string> warnings;
};

TEST_F(NotificationScheduleTest, KeepsOnePendingNotificationPerIdentifierAcrossARestart) {
  {
    NotificationSchedule schedule = Open();
    ASSERT_TRUE(schedule.RegisterChannel({"AND_PN_ZT", "Android Zemtora PN", "Generic Notifications"}));
    ASSERT_TRUE(schedule.Schedule(Reminder(3, 1440, "first")));
    ASSERT_TRUE(schedule.Schedule(Reminder(1, 2880)));
    ASSERT_TRUE(schedule.Schedule(Reminder(3, 100, "second")));  // replaces the first
  }
  const NotificationState state = Open().Read();  // the next run
  ASSERT_EQ(state.pending.size(), 2u);
  EXPECT_EQ(state.pending.at(3), Reminder(3, 100, "second"));
  EXPECT_EQ(state.pending.at(1), Reminder(1, 2880));
  EXPECT_EQ(state.channels.at("AND_PN_ZT").name, "Android Zemtora PN");
  EXPECT_EQ(Open().NextFireTime(), At(100));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(NotificationScheduleTest, ALocalFireTimeIsKeptAsTheSameInstant) {
  NotificationSchedule schedule = Open();
  ScheduledNotification local = Reminder(1, 60);
  local.fireTime = local.fireTime.ToLocalTime();
  ASSERT_TRUE(schedule.Schedule(local));
  EXPECT_EQ(Open().Read().pending.at(1).fireTime.UtcTicks(), At(60).UtcTicks());
}

TEST_F(NotificationScheduleTest, CancelRemovesOneOrAll) {
  NotificationSchedule schedule = Open();
  for (std::int32_t id : {1, 2, 3}) schedule.Schedule(Reminder(id, id * 10.0));
  ASSERT_TRUE(schedule.Cancel(2));
  EXPECT_EQ(Open().Read().pending.size(), 2u);
  EXPECT_FALSE(Open().Read().pending.contains(2));
  ASSERT_TRUE(schedule.CancelAll());
  EXPECT_TRUE(Open().Read().pending.empty());
  EXPECT_EQ(Open().NextFireTime(), std::nullopt);
}

TEST_F(NotificationScheduleTest, WhatFellDueIsTakenOnceEarliestFirstAndTheRestStays) {
  {
    NotificationSchedule schedule = Open();
    schedule.Schedule(Reminder(5, 30));
    schedule.Schedule(Reminder(4, 10));
    schedule.Schedule(Reminder(9, 600));
  }
  const auto due = Open().TakeDue(At(30));  // due at exactly its fire time, too
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].id, 4);
  EXPECT_EQ(due[1].id, 5);
  EXPECT_TRUE(Open().TakeDue(At(30)).empty());  // a second run, or another process, gets nothing
  EXPECT_EQ(Open().Read().pending.size(), 1u);
  EXPECT_EQ(Open().TakeDue(At(600)).at(0).id, 9);
}

// A process killed while it changes the schedule leaves a file that reads whole: the last change
// it finished, never a mix.
TEST_F(NotificationScheduleTest, AProcessKilledWhileChangingItLeavesAWholeSchedule) {
  for (int round = 0; round < 4; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      NotificationSchedule schedule(m_folder);
      for (std::int32_t id = 1;; ++id) {
        schedule.Schedule(Reminder(id % 40, id, std::string(static_cast<std::size_t>(id % 500), 'x')));
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const NotificationState state = Open().Read();
    EXPECT_TRUE(warnings.empty()) << "round " << round << ": " << (warnings.empty() ? "" : warnings.front());
    for (const auto& [id, notification] : state.pending) EXPECT_EQ(notification.id, id);
  }
  EXPECT_TRUE(SetAside().empty());
}

// The game and the timer's delivery run change the schedule at the same time; neither change
// may be lost.
TEST_F(NotificationScheduleTest, TwoProcessesChangingItAtOnceLoseNoChange) {
  constexpr std::int32_t kEach = 40;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    NotificationSchedule schedule(m_folder);
    for (std::int32_t id = 1; id <= kEach; ++id) schedule.Schedule(Reminder(1000 + id, id));
    std::_Exit(0);
  }
  NotificationSchedule schedule = Open();
  for (std::int32_t id = 1; id <= kEach; ++id) schedule.Schedule(Reminder(id, id));
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Open().Read().pending.size(), 2u * kEach);
}

struct DamageCase {
  const char* name;
  std::string text;
  std::vector<std::int32_t> kept;  // the identifiers still pending afterwards
};

class DamagedScheduleTest : public NotificationScheduleTest, public ::testing::WithParamInterface<DamageCase> {};

const std::string kGood = R"({"id":7,"channel":"AND_PN_ZT","title":"t","text":"x","smallIcon":"s","largeIcon":"l","fireAtUnixMs":1803895200000})";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedScheduleTest,
    ::testing::Values(
        DamageCase{"Garbage", "\x01\x02 not json at all", {}},
        DamageCase{"CutShort", R"({"channels":[],"pending":[)" + kGood.substr(0, 30), {}},
        DamageCase{"NotASchedule", R"([1,2,3])", {}},
        DamageCase{"OneBadEntryAmongGoodOnes",
                   R"({"channels":[],"pending":[)" + kGood + R"(,{"id":"eight","fireAtUnixMs":1}]})", {7}},
        DamageCase{"ADateOutOfRange",
                   R"({"channels":[],"pending":[)" + kGood +
                       R"(,{"id":8,"channel":"c","title":"t","text":"x","smallIcon":"s","largeIcon":"l","fireAtUnixMs":9223372036854775807}]})",
                   {7}},
        DamageCase{"TheSameIdentifierTwice", R"({"channels":[],"pending":[)" + kGood + "," + kGood + "]}", {7}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_P(DamagedScheduleTest, IsMovedAsideKeepingWhatCanBeReadAndTheScheduleGoesOn) {
  WriteFile(GetParam().text);
  NotificationSchedule schedule = Open();
  std::vector<std::int32_t> kept;
  for (const auto& [id, notification] : schedule.Read().pending) kept.push_back(id);
  EXPECT_EQ(kept, GetParam().kept);
  EXPECT_FALSE(warnings.empty());
  EXPECT_EQ(SetAside().size(), 1u);  // the damaged file, for a look later

  // Mended at once: the next run reads it without complaint and can schedule again.
  warnings.clear();
  EXPECT_EQ(Open().Read().pending.size(), kept.size());
  EXPECT_TRUE(Open().Schedule(Reminder(1, 10)));
  EXPECT_EQ(Open().Read().pending.size(), kept.size() + 1);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace platform

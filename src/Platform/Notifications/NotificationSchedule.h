#pragma once
// The local-notification service's schedule, kept in the private folder: the registered
// channels and at most one pending notification per identifier. Every operation locks the
// schedule, reads the file afresh, makes its change and writes the file whole through
// AtomicFile, so a process killed at any moment leaves the schedule before or after the change,
// and the game and a delivery run from the user's timer never undo each other's changes.
//
// A damaged file is never fatal: what can be read of it is kept, the file itself is moved
// aside ("notifications.json.unreadable-<stamp>") for a look later, and a warning says so.
//
//   platform::NotificationSchedule schedule(folder);
//   schedule.Schedule(reminder);
//   for (const auto& due : schedule.TakeDue(now)) Show(due);
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Notifications/ScheduledNotification.h"

namespace platform {

class NotificationSchedule {
 public:
  static constexpr std::string_view FileName = "notifications.json";
  static constexpr std::string_view LockName = "notifications.lock";

  explicit NotificationSchedule(std::filesystem::path folder);

  // Each returns false, with a warning, when the schedule could not be read or written; the
  // file then holds what it held before.
  bool RegisterChannel(const NotificationChannel& channel);
  // Puts `notification` in place of any pending one with its identifier.
  bool Schedule(const ScheduledNotification& notification);
  bool Cancel(std::int32_t id);
  bool CancelAll();

  // Removes every pending notification due at `now` (or earlier) from the schedule and gives
  // them, earliest first. Once this returns they are no longer pending: whoever took them shows
  // them, and no other caller (nor a later run) can take them again.
  std::vector<ScheduledNotification> TakeDue(engine::DateTime now);

  // What the file holds now.
  NotificationState Read();
  // The earliest fire time pending, none when nothing is.
  std::optional<engine::DateTime> NextFireTime();

  std::filesystem::path path() const { return m_folder / FileName; }
  // Where warnings go (standard error by default).
  std::function<void(std::string_view)> warn;

 private:
  // Reads the state under the lock, lets `change` alter it (true: it did), and writes it back
  // when it changed or when the file had to be mended.
  bool Change(const std::function<bool(NotificationState&)>& change);
  NotificationState Load(bool& mend);
  void Warn(std::string_view line) const;

  std::filesystem::path m_folder;
};

}  // namespace platform

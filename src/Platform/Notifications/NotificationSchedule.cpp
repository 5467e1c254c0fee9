/*
 * Keeps channels and pending notifications in one file that is read afresh for every operation,
 * with no copy held in memory. Each operation passes a small function to Change, which takes the
 * lock, loads the state, applies the function and writes the result when it reports a change. Load
 * also rescues what it can from a damaged file.
 */
#include "Platform/Notifications/NotificationSchedule.h"

#include <algorithm>
#include <iostream>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Notifications/FileLock.h"
#include "Platform/Notifications/NotificationCodec.h"

namespace platform {

NotificationSchedule::NotificationSchedule(std::filesystem::path folder) : m_folder(std::move(folder)) {}

bool NotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
  return Change([&channel](NotificationState& state) {
    auto [place, added] = state.channels.try_emplace(channel.id, channel);
    // A new channel gives true and is written; an identical one gives false, which spares the
    // write.
    if (added || place->second == channel) return added;
    place->second = channel;
    return true;
  });
}

// A pending notification with the same id is replaced. The time is stored as UTC.
bool NotificationSchedule::Schedule(const ScheduledNotification& notification) {
  ScheduledNotification stored = notification;
  stored.fireTime = notification.fireTime.ToUniversalTime();
  return Change([&stored](NotificationState& state) {
    state.pending.insert_or_assign(stored.id, stored);
    return true;
  });
}

bool NotificationSchedule::Cancel(std::int32_t id) {
  return Change([id](NotificationState& state) { return state.pending.erase(id) > 0; });
}

bool NotificationSchedule::CancelAll() {
  return Change([](NotificationState& state) {
    const bool any = !state.pending.empty();
    state.pending.clear();
    return any;
  });
}

// Removes the due entries from the file before returning them, so a later call does not return
// them again. With fire times 300, 200 and 100 and now at 200, it returns 100 and 200 in that
// order and leaves 300 pending.
std::vector<ScheduledNotification> NotificationSchedule::TakeDue(engine::DateTime now) {
  const std::int64_t nowTicks = now.UtcTicks();
  std::vector<ScheduledNotification> due;
  const bool taken = Change([&due, nowTicks](NotificationState& state) {
    for (auto entry = state.pending.begin(); entry != state.pending.end();) {
      if (entry->second.fireTime.UtcTicks() <= nowTicks) {
        due.push_back(std::move(entry->second));
        entry = state.pending.erase(entry);
      } else {
        ++entry;
      }
    }
    return !due.empty();
  });
  // Not written as taken: left pending for the next try rather than shown and then shown again.
  if (!taken) return {};
  // Entries were collected in map order; the stable sort keeps that order for equal times.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.fireTime.UtcTicks() < b.fireTime.UtcTicks(); });
  return due;
}

// Reporting no change avoids a write, unless Load had to mend the file.
NotificationState NotificationSchedule::Read() {
  NotificationState read;
  Change([&read](NotificationState& state) {
    read = state;
    return false;
  });
  return read;
}

std::optional<engine::DateTime> NotificationSchedule::NextFireTime() {
  std::optional<engine::DateTime> earliest;
  for (const auto& [id, notification] : Read().pending) {
    if (!earliest || notification.fireTime.UtcTicks() < earliest->UtcTicks()) earliest = notification.fireTime;
  }
  return earliest;
}

// Returns true also when nothing needed writing; false means that the lock or the write failed.
// `change` must not call back into the schedule: that would open the lock file a second time and
// wait for ever on the lock held here.
bool NotificationSchedule::Change(const std::function<bool(NotificationState&)>& change) {
  std::error_code ignored;
  std::filesystem::create_directories(m_folder, ignored);
  std::string problem;
  const FileLock lock(m_folder / LockName, problem);
  if (!lock.held()) {
    Warn("notifications: " + problem);
    return false;
  }
  bool mend = false;
  NotificationState state = Load(mend);
  const bool changed = change(state);
  // A mended state is written even without a change, since the damaged file has been dealt with
  // and the rescued entries exist only in memory.
  if (!changed && !mend) return true;
  if (!AtomicFile::Write(path(), NotificationCodec::Encode(state), problem)) {
    Warn("notifications: " + problem);
    return false;
  }
  return true;
}

NotificationState NotificationSchedule::Load(bool& mend) {
  const AtomicFile::Content content = AtomicFile::Read(path());
  // A missing file is simply an empty schedule and needs no mending.
  if (!content.exists) return {};
  NotificationCodec::Decoded decoded;
  if (content.bytes) {
    decoded = NotificationCodec::Decode(*content.bytes);
  } else {
    decoded.problems.push_back("cannot be read as a file");
  }
  if (decoded.problems.empty()) return decoded.state;
  std::string problem;
  // Comes before the write in Change, which puts the rescued state at this same path.
  const auto aside = AtomicFile::SetAside(path(), AtomicFile::UtcStamp(), problem);
  for (const auto& line : decoded.problems) Warn("notifications: " + path().string() + ": " + line);
  Warn(aside ? "notifications: the damaged schedule was moved aside as " + *aside + "; what could be read is kept"
             : "notifications: " + problem);
  mend = true;
  return decoded.state;
}

void NotificationSchedule::Warn(std::string_view line) const {
  if (warn) {
    warn(line);
  } else {
    std::cerr << "warning: " << line << '\n';
  }
}

}  // namespace platform

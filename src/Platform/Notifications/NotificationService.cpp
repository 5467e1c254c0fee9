/*
 * Hands over the notifications that have fallen due: the schedule gives them up first, then the
 * presenter shows each one with its channel.
 */
#include "Platform/Notifications/NotificationService.h"

namespace platform {

NotificationService::NotificationService(std::filesystem::path folder, std::unique_ptr<NotificationPresenter> presenter)
    : m_schedule(std::move(folder)), m_presenter(std::move(presenter)) {}

int NotificationService::DeliverDue(engine::DateTime now) {
  const std::vector<ScheduledNotification> due = m_schedule.TakeDue(now);
  if (due.empty()) return 0;
  const NotificationState state = m_schedule.Read();
  for (const ScheduledNotification& notification : due) {
    const auto channel = state.channels.find(notification.channel);
    // An unregistered channel goes as null; otherwise the pointer is into the local `state` and
    // dies with this call.
    m_presenter->Show(notification, channel != state.channels.end() ? &channel->second : nullptr);
  }
  return static_cast<int>(due.size());
}

}  // namespace platform

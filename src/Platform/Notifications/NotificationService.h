#pragma once
// The platform's local-notification service, ours: channels, notifications scheduled under an
// identifier (one pending per identifier, a new one replaces the old), update and cancel, kept
// in the private folder so they outlive the game; and delivery of what has fallen due, by the
// running game (NotificationDelivery) or by `pairly --deliver-reminders` from the user's timer.
//
// Delivery takes a notification off the schedule before it is shown. Of the two ways to be
// wrong after a kill at the worst moment, that one loses a single reminder rather than showing
// it twice; and since taking is done under the schedule's lock, when the game and the timer's
// run both find the same reminder due only one of them takes it, so it is shown exactly once.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "Platform/Notifications/NotificationPresenter.h"
#include "Platform/Notifications/NotificationSchedule.h"

namespace platform {

class NotificationService {
 public:
  NotificationService(std::filesystem::path folder, std::unique_ptr<NotificationPresenter> presenter);

  void RegisterChannel(const NotificationChannel& channel) { m_schedule.RegisterChannel(channel); }
  // Replaces a pending notification with the same identifier.
  void Schedule(const ScheduledNotification& notification) { m_schedule.Schedule(notification); }
  // The scheduled notification `notification.id` now falls due at the new time with the new
  // texts; one that is no longer pending (already shown) is scheduled again.
  void Update(const ScheduledNotification& notification) { m_schedule.Schedule(notification); }
  void Cancel(std::int32_t id) { m_schedule.Cancel(id); }
  void CancelAll() { m_schedule.CancelAll(); }

  // Shows every notification due at `now`, earliest first; gives how many were shown.
  int DeliverDue(engine::DateTime now);

  NotificationSchedule& schedule() { return m_schedule; }

 private:
  NotificationSchedule m_schedule;
  std::unique_ptr<NotificationPresenter> m_presenter;
};

}  // namespace platform

#pragma once
// What puts a notification that fell due in front of the player.
#include "Platform/Notifications/ScheduledNotification.h"

namespace platform {

class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  // `channel` is the notification's registered channel, or none when it was never registered.
  virtual void Show(const ScheduledNotification& notification, const NotificationChannel* channel) = 0;
};

}  // namespace platform

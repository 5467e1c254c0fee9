#pragma once
// Shows a notification as one line of the log, where no desktop notification service serves.
#include <ostream>

#include "Platform/Notifications/NotificationPresenter.h"

namespace platform {

class LogNotifier final : public NotificationPresenter {
 public:
  explicit LogNotifier(std::ostream& out) : m_out(out) {}
  void Show(const ScheduledNotification& notification, const NotificationChannel* channel) override;

 private:
  std::ostream& m_out;
};

}  // namespace platform

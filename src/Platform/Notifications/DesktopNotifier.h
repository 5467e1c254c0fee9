#pragma once
// Shows notifications through the desktop session's notification service (libnotify over the
// session bus). Where there is no session bus, or no notification server answers on it, the
// notification goes to the log instead, so it is never silently dropped.
#include <filesystem>
#include <ostream>

#include "Platform/Notifications/LogNotifier.h"

namespace platform {

class DesktopNotifier final : public NotificationPresenter {
 public:
  // `images`: the folder holding the icons by name ("<images>/<largeIcon>.png"); `log`: the
  // fallback's stream.
  DesktopNotifier(std::filesystem::path images, std::ostream& log);
  void Show(const ScheduledNotification& notification, const NotificationChannel* channel) override;

  // A session bus can be reached without starting one (no bus is ever launched for us).
  static bool HasSessionBus();

 private:
  bool ShowOnDesktop(const ScheduledNotification& notification, std::string& problem) const;

  std::filesystem::path m_images;
  std::ostream& m_log;
  LogNotifier m_fallback;
};

}  // namespace platform

// The browser's form of the notifier: a reminder that falls due while the page is open is
// shown through the Notification API when the player has allowed notifications for the site;
// otherwise (not allowed, not asked yet, no such API) it goes to the log, as on a desktop
// without a notification service. A closed page shows nothing: see the README's web section.
#include <emscripten/emscripten.h>

#include "Platform/Notifications/DesktopNotifier.h"

namespace platform {

extern "C" int pairly_notify(const char* title, const char* text, const char* icon);

DesktopNotifier::DesktopNotifier(std::filesystem::path images, std::ostream& log)
    : m_images(std::move(images)), m_log(log), m_fallback(log) {}

void DesktopNotifier::Show(const ScheduledNotification& notification, const NotificationChannel* channel) {
  std::string problem;
  if (ShowOnDesktop(notification, problem)) return;
  m_log << "pairly: no browser notification (" << problem << "); ";
  m_fallback.Show(notification, channel);
}

bool DesktopNotifier::HasSessionBus() { return false; }

bool DesktopNotifier::ShowOnDesktop(const ScheduledNotification& notification, std::string& problem) const {
  if (pairly_notify(notification.title.c_str(), notification.text.c_str(), notification.largeIcon.c_str()) != 0) return true;
  problem = "notifications are not allowed for this page";
  return false;
}

}  // namespace platform

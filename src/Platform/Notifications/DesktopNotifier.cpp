/*
 * Tries to show each notification through libnotify and hands it to the log notifier when that
 * fails. Show first checks that a session bus is there, then ShowOnDesktop starts libnotify if
 * needed, picks an icon and sends; the reason for a failure travels back in `problem`.
 */
#include "Platform/Notifications/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

// libnotify keeps one application name per process.
bool InitLibnotify() {
  static std::once_flag once;
  static bool ready = false;
  // The outcome is kept for the life of the process, so a failed start is not tried again.
  std::call_once(once, [] { ready = notify_init("Pairly") != FALSE; });
  return ready;
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::filesystem::path images, std::ostream& log)
    : m_images(std::move(images)), m_log(log), m_fallback(log) {}

bool DesktopNotifier::HasSessionBus() {
  // Without an address GLib would otherwise try to autolaunch a bus, which outlives a timer's
  // delivery run; the per-user socket of a systemd session is the other usual place.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  // The error code overload gives false for a missing socket where the other one could throw.
  return runtime != nullptr && *runtime != '\0' &&
         std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

void DesktopNotifier::Show(const ScheduledNotification& notification, const NotificationChannel* channel) {
  // This reason stands when there is no bus, since ShowOnDesktop is then not called.
  std::string problem = "no session bus";
  if (HasSessionBus() && ShowOnDesktop(notification, problem)) return;
  // No line end here: the fallback writes to the same stream and completes the line.
  m_log << "pairly: no desktop notification (" << problem << "); ";
  m_fallback.Show(notification, channel);
}

bool DesktopNotifier::ShowOnDesktop(const ScheduledNotification& notification, std::string& problem) const {
  if (!InitLibnotify()) {
    problem = "libnotify did not start";
    return false;
  }
  std::error_code error;
  const std::filesystem::path icon = m_images / (notification.largeIcon + ".png");
  const std::string iconName = std::filesystem::is_regular_file(icon, error) ? icon.string() : "pairly";
  NotifyNotification* shown =
      notify_notification_new(notification.title.c_str(), notification.text.c_str(), iconName.c_str());
  GError* failure = nullptr;
  const bool ok = notify_notification_show(shown, &failure) != FALSE;
  // The message is copied before the error that owns it is freed.
  if (!ok) problem = failure != nullptr ? failure->message : "the notification server refused it";
  if (failure != nullptr) g_error_free(failure);
  g_object_unref(shown);
  return ok;
}

}  // namespace platform

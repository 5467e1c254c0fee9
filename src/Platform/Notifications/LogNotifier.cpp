/*
 * Writes one flushed line per notification, with the channel's identifier in place of its name
 * when no channel is given.
 */
#include "Platform/Notifications/LogNotifier.h"

namespace platform {

void LogNotifier::Show(const ScheduledNotification& notification, const NotificationChannel* channel) {
  m_out << "notification " << notification.id << " [" << (channel != nullptr ? channel->name : notification.channel)
        << "] " << notification.title << ": " << notification.text << std::endl;
}

}  // namespace platform

#pragma once
// What the local-notification service keeps: the channels a game registered, and at most one
// pending notification per identifier, each with the instant it is due.
#include <cstdint>
#include <map>
#include <string>

#include "Engine/Time/DateTime.h"

namespace platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  std::string importance = "default";
  friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

struct ScheduledNotification {
  std::int32_t id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  // The instant it falls due (a UTC reading; a local one is converted on the way in).
  engine::DateTime fireTime;
  friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

struct NotificationState {
  std::map<std::string, NotificationChannel> channels;  // by channel id
  std::map<std::int32_t, ScheduledNotification> pending;  // by notification id: one per id
  friend bool operator==(const NotificationState&, const NotificationState&) = default;
};

}  // namespace platform

#include "Vastion/Iris/Iris.h"

#include "Engine/Time/Time.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace vastion {
namespace {

AndroidPlatform& Platform(const Context& context) { return *context.platforms().androidPlatform; }

}  // namespace

void Iris::Init() {
  listLocalPN.emplace();
  Platform(Framework()).InitAndroidPN();
}

void Iris::AddLocalPushNotification(const LocalNotification& notif) {
  if (!listLocalPN) listLocalPN.emplace();
  listLocalPN->push_back(notif);
}

void Iris::RegisterLocalPushNotifications() {
  if (!HasReminders()) return;
  for (LocalNotification& reminder : *listLocalPN) {
    reminder.SetFireTime(Framework().clock().LocalNow().AddSeconds(reminder.TimeInMinute() * 60.0));
    Platform(Framework()).RegisterLocalPushNotification(reminder);
  }
}

void Iris::CancelLocalNotifications(std::int32_t ID) {
  if (!HasReminders()) return;
  Platform(Framework()).CancelLocalNotification(ID);
}

void Iris::UpdateLocalNotification(const LocalNotification& newPN) { Platform(Framework()).UpdateNotification(newPN); }

std::optional<LocalNotification> Iris::GetLocalPushNotification(std::int32_t ID) const {
  if (!listLocalPN) return std::nullopt;
  for (const LocalNotification& reminder : *listLocalPN) {
    if (reminder.IDPushNotification() == ID) return reminder;
  }
  return std::nullopt;
}

}  // namespace vastion

#pragma once
// The framework's notification manager: holds the game's reminders in table order and hands
// them to the platform's local-notification service (through the Android platform object) to
// be scheduled, moved or cancelled. Nothing is held until Init; a run that never calls it
// (reminders switched off at start) touches no notification.
#include <cstdint>
#include <optional>
#include <vector>

#include "Vastion/Iris/Base/LocalNotification.h"
#include "Vastion/Context.h"

namespace vastion {

class Iris : public ContextBehaviour {
 public:
  // None until Init.
  std::optional<std::vector<LocalNotification>> listLocalPN;

  // A new empty list, and the notification channel registered with the platform.
  void Init();
  void AddLocalPushNotification(const LocalNotification& notif);
  // Every reminder of the list, each due its delay from now, in list order.
  void RegisterLocalPushNotifications();
  // Cancels the notification `ID`, or every notification of the game when `ID` is 0.
  void CancelLocalNotifications(std::int32_t ID);
  // Moves the pending notification `newPN`'s identifier to its delay from now.
  void UpdateLocalNotification(const LocalNotification& newPN);
  // The first reminder of the list with identifier `ID`, none when there is none.
  std::optional<LocalNotification> GetLocalPushNotification(std::int32_t ID) const;

 private:
  bool HasReminders() const { return listLocalPN && !listLocalPN->empty(); }
};

}  // namespace vastion

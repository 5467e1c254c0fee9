#pragma once
// The Android platform object: the app-services start-up, the game-services sign-in with its
// server auth code, incremental achievements and the achievements overview; and the local
// notifications, through our notification service (src/Platform/Notifications).
//
// Until the game-services and app-services stand-ins exist, each of their operations only records what
// it was asked in `requests` (for tests and for a look at what the game would have sent) and
// talks to no SDK: no sign-in ever succeeds, so `authenticationCode` stays empty and
// `isPlayGameLoginSuccess` stays false, exactly as after a failed sign-in.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Notifications/NotificationService.h"
#include "Vastion/Iris/Base/LocalNotification.h"

namespace vastion {

class AndroidPlatform {
 public:
  // The notification channel.
  static constexpr std::string_view CHANNEL_ID = "AND_PN_ZT";
  static constexpr std::string_view CHANNEL_NAME = "Android Zemtora PN";
  static constexpr std::string_view CHANNEL_DESC = "Generic Notifications";

  // Server auth code of the game-services account; empty until the SDK hands one over.
  std::string authenticationCode;
  // The game-services sign-in has succeeded in this run.
  bool isPlayGameLoginSuccess = false;

  // One operation asked of the platform; `IDAchGPGS` and `value` only for an increment.
  struct Request {
    std::string operation;
    std::string IDAchGPGS;
    std::int32_t value = 0;
    friend bool operator==(const Request&, const Request&) = default;
  };
  // Every operation asked so far, in order.
  std::vector<Request> requests;

  void InitFirebase();
  // Clears the auth code and the sign-in flag, then signs in.
  void InitGooglePlayGame();
  void SignInGooglePlayGame();
  void ShowAchievementsUI();
  // Increments the incremental achievement `IDAchGPGS` by `value` steps, without waiting for
  // an answer.
  void AchievementsIncrementValue(std::string_view IDAchGPGS, std::int32_t value);

  // The local-notification service: none until first used, then the one kept in this device's
  // private folder, shown on the desktop and delivered while the game runs. A test may put one
  // of its own here first.
  std::shared_ptr<platform::NotificationService> notificationService;
  // Registers the notification channel.
  void InitAndroidPN();
  // Schedules `ln` for its fire time under its identifier, in place of a pending one.
  void RegisterLocalPushNotification(const LocalNotification& ln);
  // Moves the notification `ln`'s identifier to `ln`'s delay from now.
  void UpdateNotification(const LocalNotification& ln);
  // Cancels the notification `id`, or every one of the game's when `id` is 0.
  void CancelLocalNotification(std::int32_t id);

 private:
  void Record(std::string operation, std::string_view IDAchGPGS = {}, std::int32_t value = 0);
  platform::NotificationService& Notifications();
  static platform::ScheduledNotification MakeNotification(const LocalNotification& ln, engine::DateTime fireTime);
  bool m_delivering = false;
};

}  // namespace vastion

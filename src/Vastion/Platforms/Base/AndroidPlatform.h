#pragma once
// The Android platform object: the app-services start-up with its anonymous sign-in, the
// game-services sign-in with its server auth code, incremental achievements and the
// achievements overview, and the local notifications. On a desktop the SDKs are our stand-ins
// (platform::AppServices, platform::GameServicesPlatform, and the notification service of
// src/Platform/Notifications): the game-services account signs in against the service's
// game-services identity, in the service the backend client talks to.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/AppServices/AppServices.h"
#include "Platform/GameServices/GameServicesPlatform.h"
#include "Platform/Notifications/NotificationService.h"
#include "Vastion/Context.h"
#include "Vastion/Iris/Base/LocalNotification.h"

namespace vastion {

class AndroidPlatform {
 public:
  // The notification channel.
  static constexpr std::string_view CHANNEL_ID = "AND_PN_ZT";
  static constexpr std::string_view CHANNEL_NAME = "Android Zemtora PN";
  static constexpr std::string_view CHANNEL_DESC = "Generic Notifications";

  // The app-services SDK's default instances, kept once its dependency check has succeeded.
  // Set on the SDK's thread, hence atomic.
  std::atomic<std::shared_ptr<const platform::AppServicesApp>> firebaseApp;
  std::atomic<std::shared_ptr<platform::AppServicesAuth>> firebaseAuth;
  // Server auth code of the game-services account; empty until the SDK hands one over.
  std::string authenticationCode;
  // The game-services sign-in has succeeded in this run.
  bool isPlayGameLoginSuccess = false;
  // The SDK has answered the last sign-in for good: with a code, or with none (a failed
  // sign-in or code request). A caller waiting for the code need not wait any longer.
  bool playGameSignInEnded = false;

  // `owner`: the behaviour whose context this one works in (the platforms manager).
  explicit AndroidPlatform(const ContextBehaviour& owner);
  ~AndroidPlatform();

  // --- app services ---
  // Checks the SDK's dependencies, then signs in anonymously; the answers come on the SDK's
  // thread and are only kept and logged.
  void InitFirebase();
  // Blocks until the app-services SDK has answered every call (an orderly end; tests).
  void WaitForAppServices();

  // --- game services ---
  // Clears the auth code and the sign-in flag, sets the SDK up and signs in.
  void InitGooglePlayGame();
  void SignInGooglePlayGame();
  void ShowAchievementsUI();
  // Increments the incremental achievement `IDAchGPGS` by `value` steps, without waiting for
  // an answer; the answer, whatever it is, is logged.
  void AchievementsIncrementValue(std::string_view IDAchGPGS, std::int32_t value);
  // The SDK set up by the last InitGooglePlayGame; none before the first.
  platform::GameServicesPlatform* gameServices() const { return m_gameServices.get(); }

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
  Context& Framework() const { return m_owner.Framework(); }
  const ContextBehaviour& m_owner;
  platform::NotificationService& Notifications();
  static platform::ScheduledNotification MakeNotification(const LocalNotification& ln, engine::DateTime fireTime);
  void OnDependencies(platform::DependencyStatus status);
  static void OnAnonymousSignIn(const platform::AnonymousSignIn& result);

  std::unique_ptr<platform::GameServicesPlatform> m_gameServices;
  bool m_delivering = false;
  std::unique_ptr<platform::AppServices> m_appServices;  // last: its thread ends first
};

}  // namespace vastion

#pragma once
// The Android platform object: the app-services start-up with its anonymous sign-in, the
// game-services sign-in with its server auth code, incremental achievements and the
// achievements overview. On a desktop the two SDKs are our stand-ins (platform::AppServices,
// platform::GameServicesPlatform): the game-services account signs in against the service's
// game-services identity, in the service the backend client talks to.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/AppServices/AppServices.h"
#include "Platform/GameServices/GameServicesPlatform.h"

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

  AndroidPlatform();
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

 private:
  void OnDependencies(platform::DependencyStatus status);
  static void OnAnonymousSignIn(const platform::AnonymousSignIn& result);

  std::unique_ptr<platform::GameServicesPlatform> m_gameServices;
  std::unique_ptr<platform::AppServices> m_appServices;  // last: its thread ends first
};

}  // namespace vastion

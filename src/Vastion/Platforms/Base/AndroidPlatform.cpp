#include "Vastion/Platforms/Base/AndroidPlatform.h"

#include <iostream>
#include <utility>

#include "Engine/App/Application.h"
#include "Engine/Time/Time.h"
#include "Platform/Notifications/DesktopNotifier.h"
#include "Platform/Notifications/NotificationDelivery.h"
#include "Engine/Engine.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Platforms/PlatformsManager.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {
namespace {

constexpr std::string_view AppServicesPrefix = "Firebase ZTLib : ";
constexpr std::string_view GameServicesPrefix = "ZTLib GPGS : ";

}  // namespace

AndroidPlatform::AndroidPlatform(const ContextBehaviour& owner) : m_owner(owner) {}

AndroidPlatform::~AndroidPlatform() = default;

void AndroidPlatform::InitFirebase() {
  if (!m_appServices) m_appServices = std::make_unique<platform::AppServices>(Framework().engine().app().persistentDataPath);
  m_appServices->CheckAndFixDependenciesAsync([this](platform::DependencyStatus status) { OnDependencies(status); });
}

// Runs as the answer to the dependency check. The default instances are fetched only once it
// reports Available; otherwise firebaseApp and firebaseAuth stay as they were and no sign-in is
// attempted.
void AndroidPlatform::OnDependencies(platform::DependencyStatus status) {
  if (status != platform::DependencyStatus::Available) {
    DebugLog::Write(std::string(AppServicesPrefix) + "Dependencies not resolved");
    return;
  }
  firebaseApp = m_appServices->DefaultInstance();
  std::shared_ptr<platform::AppServicesAuth> auth = m_appServices->DefaultAuth();
  firebaseAuth = auth;
  auth->SignInAnonymouslyAsync(&AndroidPlatform::OnAnonymousSignIn);
}

void AndroidPlatform::OnAnonymousSignIn(const platform::AnonymousSignIn& result) {
  // A signed-in user is not used any further.
  switch (result.outcome) {
    case platform::TaskOutcome::Cancelled:
      DebugLog::Write(std::string(AppServicesPrefix) + "Signin anon canceled");
      break;
    case platform::TaskOutcome::Faulted:
      DebugLog::Write(std::string(AppServicesPrefix) + "Error signin anon " + result.errorMessage);
      break;
    case platform::TaskOutcome::Completed:
      break;
  }
}

void AndroidPlatform::WaitForAppServices() {
  if (m_appServices) m_appServices->WaitUntilIdle();
}

void AndroidPlatform::InitGooglePlayGame() {
  // A second start (linking after a start with another method) must not see the old account's
  // code or success; the old SDK's answers still on their way are dropped with it.
  isPlayGameLoginSuccess = false;
  authenticationCode.clear();
  playGameSignInEnded = false;
  platform::GameServicesConfiguration configuration;
  configuration.oauthScopes = {"profile"};
  configuration.debugLogging = DebugLog::enabled;
  configuration.log = [](std::string_view line) { DebugLog::Write(line); };
  // The game-services identity is served by the same service as the backend.
  platform::GameServicesEnvironment environment{Framework().pandora().serviceUrl,
                                                Framework().platforms().GameServicesFolder()};
  m_gameServices.reset();
  m_gameServices = std::make_unique<platform::GameServicesPlatform>(Framework().engine(), std::move(environment),
                                                                     std::move(configuration));
  SignInGooglePlayGame();
}

void AndroidPlatform::SignInGooglePlayGame() {
  if (!m_gameServices) return;
  // The callbacks below use this plain pointer, so they rely on running only while that SDK object
  // exists.
  platform::GameServicesPlatform* sdk = m_gameServices.get();
  // A failed sign-in changes nothing and is not tried again: callers see only the empty code.
  sdk->Authenticate([this, sdk](bool signedIn) {
    if (!signedIn) {
      playGameSignInEnded = true;
      return;
    }
    // Between here and the code's arrival the sign-in counts as successful but not as ended, so a
    // caller who needs the code must wait for playGameSignInEnded, not for this flag.
    isPlayGameLoginSuccess = true;
    sdk->RequestServerSideAccess(false, [this](const std::string& code) {
      // Set for an empty code too, so that a waiting caller is released. After a refused code
      // request, isPlayGameLoginSuccess is true while authenticationCode is still empty.
      playGameSignInEnded = true;
      if (code.empty()) return;
      authenticationCode = code;
      DebugLog::Write(std::string(GameServicesPrefix) + "Login success");
    });
  });
}

void AndroidPlatform::ShowAchievementsUI() {
  if (m_gameServices) m_gameServices->ShowAchievementsUI();
}

void AndroidPlatform::AchievementsIncrementValue(std::string_view IDAchGPGS, std::int32_t value) {
  // The id is copied into a string because the answer may come after the caller's view has ceased
  // to be valid. The result is ignored: the same line is logged for success and for refusal.
  auto logAnswer = [id = std::string(IDAchGPGS), value](bool) {
    DebugLog::Write(std::string(GameServicesPrefix) + "Achievements succes increment, ID : " + id +
                    " , by value : " + std::to_string(value));
  };
  // Without a game-services start there is no SDK to ask: the increment is refused at once.
  if (!m_gameServices) return logAnswer(false);
  m_gameServices->IncrementAchievement(std::string(IDAchGPGS), value, std::move(logAnswer));
}

void AndroidPlatform::InitAndroidPN() {
  Notifications().RegisterChannel({std::string(CHANNEL_ID), std::string(CHANNEL_NAME), std::string(CHANNEL_DESC)});
}

void AndroidPlatform::RegisterLocalPushNotification(const LocalNotification& ln) {
  Notifications().Schedule(MakeNotification(ln, ln.FireTime()));
}

void AndroidPlatform::UpdateNotification(const LocalNotification& ln) {
  Notifications().Update(MakeNotification(ln, Framework().clock().LocalNow().AddSeconds(ln.TimeInMinute() * 60.0)));
}

void AndroidPlatform::CancelLocalNotification(std::int32_t id) {
  // Since 0 stands for all notifications, one registered under identifier 0 cannot be cancelled on
  // its own.
  if (id != 0) {
    Notifications().Cancel(id);
  } else {
    Notifications().CancelAll();
  }
}

platform::NotificationService& AndroidPlatform::Notifications() {
  if (!notificationService) {
    const std::string images = Framework().engine().app().generatedContentPath + "/images";
    notificationService = std::make_shared<platform::NotificationService>(
        Framework().engine().app().persistentDataPath, std::make_unique<platform::DesktopNotifier>(images, std::clog));
  }
  if (!m_delivering) {
    platform::NotificationDelivery::Attach(Framework().engine(), notificationService);
    m_delivering = true;
  }
  return *notificationService;
}

platform::ScheduledNotification AndroidPlatform::MakeNotification(const LocalNotification& ln,
                                                                  engine::DateTime fireTime) {
  return {ln.IDPushNotification(), std::string(CHANNEL_ID), ln.TittlePushNotification(),
          ln.ContentPushNotification(), "icon_small", "icon_large", fireTime};
}

}  // namespace vastion

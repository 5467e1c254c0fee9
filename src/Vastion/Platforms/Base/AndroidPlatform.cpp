#include "Vastion/Platforms/Base/AndroidPlatform.h"

#include <iostream>
#include <utility>

#include "Engine/App/Application.h"
#include "Engine/Time/Time.h"
#include "Platform/Notifications/DesktopNotifier.h"
#include "Platform/Notifications/NotificationDelivery.h"

namespace vastion {

void AndroidPlatform::InitFirebase() { Record("InitFirebase"); }

void AndroidPlatform::InitGooglePlayGame() {
  // A second start (linking after a start with another method) must not see the old account's
  // code or success.
  isPlayGameLoginSuccess = false;
  authenticationCode.clear();
  Record("InitGooglePlayGame");
  SignInGooglePlayGame();
}

void AndroidPlatform::SignInGooglePlayGame() { Record("SignInGooglePlayGame"); }

void AndroidPlatform::ShowAchievementsUI() { Record("ShowAchievementsUI"); }

void AndroidPlatform::AchievementsIncrementValue(std::string_view IDAchGPGS, std::int32_t value) {
  Record("AchievementsIncrementValue", IDAchGPGS, value);
}

void AndroidPlatform::Record(std::string operation, std::string_view IDAchGPGS, std::int32_t value) {
  requests.push_back(Request{std::move(operation), std::string(IDAchGPGS), value});
}

void AndroidPlatform::InitAndroidPN() {
  Notifications().RegisterChannel({std::string(CHANNEL_ID), std::string(CHANNEL_NAME), std::string(CHANNEL_DESC)});
}

void AndroidPlatform::RegisterLocalPushNotification(const LocalNotification& ln) {
  Notifications().Schedule(MakeNotification(ln, ln.FireTime()));
}

void AndroidPlatform::UpdateNotification(const LocalNotification& ln) {
  Notifications().Update(MakeNotification(ln, engine::Time::LocalNow().AddSeconds(ln.TimeInMinute() * 60.0)));
}

void AndroidPlatform::CancelLocalNotification(std::int32_t id) {
  if (id != 0) {
    Notifications().Cancel(id);
  } else {
    Notifications().CancelAll();
  }
}

platform::NotificationService& AndroidPlatform::Notifications() {
  if (!notificationService) {
    const std::string images = engine::Application::generatedContentPath() + "/images";
    notificationService = std::make_shared<platform::NotificationService>(
        engine::Application::persistentDataPath(), std::make_unique<platform::DesktopNotifier>(images, std::clog));
  }
  if (!m_delivering) {
    platform::NotificationDelivery::Attach(engine::Engine::Current(), notificationService);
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

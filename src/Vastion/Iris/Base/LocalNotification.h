#pragma once
// One reminder: its identifier (the platform keeps at most one pending notification per
// identifier), its title and body already translated, its delay from the moment of scheduling
// and its fire time on the device's local clock.
#include <cstdint>
#include <string>

#include "Engine/Time/DateTime.h"

namespace vastion {

class LocalNotification {
 public:
  std::int32_t IDPushNotification() const { return idPN; }
  void SetIDPushNotification(std::int32_t value) { idPN = value; }
  const std::string& TittlePushNotification() const { return tittlePN; }
  void SetTittlePushNotification(std::string value) { tittlePN = std::move(value); }
  const std::string& ContentPushNotification() const { return contentPN; }
  void SetContentPushNotification(std::string value) { contentPN = std::move(value); }
  double TimeInMinute() const { return timeInMinute; }
  void SetTimeInMinute(double value) { timeInMinute = value; }
  engine::DateTime FireTime() const { return timeFire; }
  void SetFireTime(engine::DateTime value) { timeFire = value; }

  friend bool operator==(const LocalNotification&, const LocalNotification&) = default;

 private:
  std::int32_t idPN = 0;
  std::string tittlePN;
  std::string contentPN;
  double timeInMinute = 0;
  engine::DateTime timeFire;
};

}  // namespace vastion

#include "Vastion/Platforms/Base/AndroidPlatform.h"

#include <utility>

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

}  // namespace vastion

#include "Vastion/GameSettings.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace vastion {

std::string GameSettings::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "settings file not found: " + path;
  const auto document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return "settings file is not a JSON object: " + path;

  const std::map<std::string, std::string*> texts{
      {"PLAYFAB_ID_GAME", &PLAYFAB_ID_GAME},
      {"TEST_ADMOB_BANNER_ANDROID_ID", &TEST_ADMOB_BANNER_ANDROID_ID},
      {"TEST_ADMOB_REWARD_VIDEO_ANDROID_ID", &TEST_ADMOB_REWARD_VIDEO_ANDROID_ID},
      {"TEST_ADMOB_INTERSTISIAL_ANDROID_ID", &TEST_ADMOB_INTERSTISIAL_ANDROID_ID},
      {"ADMOB_BANNER_ANDROID_ID", &ADMOB_BANNER_ANDROID_ID},
      {"ADMOB_REWARD_VIDEO_ANDROID_ID", &ADMOB_REWARD_VIDEO_ANDROID_ID},
      {"ADMOB_INTERSTISIAL_ANDROID_ID", &ADMOB_INTERSTISIAL_ANDROID_ID},
      {"VUNGLE_WINDOWS_APP_ID", &VUNGLE_WINDOWS_APP_ID},
      {"VUNGLE_ANDROID_APP_ID", &VUNGLE_ANDROID_APP_ID},
      {"VUNGLE_BANNER_WINDOWS_ID", &VUNGLE_BANNER_WINDOWS_ID},
      {"VUNGLE_BANNER_ANDROID_ID", &VUNGLE_BANNER_ANDROID_ID},
      {"VUNGLE_REWARD_VIDEO_WINDOWS_ID", &VUNGLE_REWARD_VIDEO_WINDOWS_ID},
      {"VUNGLE_REWARD_VIDEO_ANDROID_ID", &VUNGLE_REWARD_VIDEO_ANDROID_ID},
      {"MAKER_WEBSITE", &MAKER_WEBSITE},
      {"SUPPORT_EMAIL", &SUPPORT_EMAIL},
      {"RATING_PAGE", &RATING_PAGE},
  };
  for (const auto& [key, field] : texts) {
    if (auto it = document.find(key); it != document.end() && it->is_string()) *field = it->get<std::string>();
  }
  if (auto it = document.find("USE_VUNGLE"); it != document.end() && it->is_boolean()) USE_VUNGLE = it->get<bool>();
  if (auto it = document.find("USE_ADMOB"); it != document.end() && it->is_boolean()) USE_ADMOB = it->get<bool>();
  return {};
}

}  // namespace vastion

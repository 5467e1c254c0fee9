#pragma once
// The one place the game reaches the device platform's services from. The Android build holds
// one Android platform object for the whole run.
#include <filesystem>
#include <memory>

#include "Vastion/Platforms/Base/AndroidPlatform.h"
#include "Vastion/Context.h"

namespace vastion {

class PlatformsManager : public ContextBehaviour {
 public:
  static constexpr const char* GAME_SERVICES_FOLDER = "game-services";

  // Created with the manager; never empty.
  const std::unique_ptr<AndroidPlatform> androidPlatform = std::make_unique<AndroidPlatform>(*this);

  // Where this desktop keeps the player's game-services account, handed in by the application
  // before first loading. Empty: in the private folder, so each device signs in its own
  // player as each phone does; device folders given the same folder share one account.
  std::filesystem::path gameServicesFolder;
  std::filesystem::path GameServicesFolder() const;
};

}  // namespace vastion

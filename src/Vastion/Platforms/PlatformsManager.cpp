#include "Vastion/Platforms/PlatformsManager.h"

#include "Engine/App/Application.h"
#include "Engine/Engine.h"

namespace vastion {

std::filesystem::path PlatformsManager::GameServicesFolder() const {
  if (!gameServicesFolder.empty()) return gameServicesFolder;
  return std::filesystem::path(Framework().engine().app().persistentDataPath) / GAME_SERVICES_FOLDER;
}

}  // namespace vastion

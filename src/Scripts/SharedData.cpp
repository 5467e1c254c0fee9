#include "Scripts/SharedData.h"

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Vastion/GameSettings.h"

namespace pairly {

std::string SharedData::MakerPage(const std::string& path) {
  return "https://" + vastion::GameSettings::MAKER_WEBSITE + path;
}

void SharedData::OpenMakerPage(const std::string& path) const { Game().engine().OpenUrl(MakerPage(path)); }

}  // namespace pairly

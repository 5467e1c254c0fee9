#include "Scripts/Managers/MissionsManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "Scripts/Managers/SaveManager.h"
#include "Vastion/Utils/DebugLog.h"
#include "Vastion/Utils/ReadCSV.h"

namespace pairly {
namespace {

constexpr std::size_t FieldCount = 5;

}  // namespace

void MissionManager::Init() {
  masterDataMissions.clear();
  dataMissionUI.clear();
}

std::optional<Mission> MissionManager::ReadLine(std::string_view line) {
  const auto pieces = vastion::ReadCSV::Split(line);
  if (pieces.size() < FieldCount) return std::nullopt;
  const auto stage = vastion::ReadCSV::ReadNumber<std::int32_t>(pieces[0]);
  const auto id = vastion::ReadCSV::ReadNumber<std::int32_t>(pieces[1]);
  const auto pair = vastion::ReadCSV::ReadNumber<std::int32_t>(pieces[2]);
  const auto time = vastion::ReadCSV::ReadNumber<float>(pieces[3]);
  const auto locked = vastion::ReadCSV::ReadNumber<std::int32_t>(pieces[4]);
  if (!stage || !id || !pair || !time || !std::isfinite(*time) || !locked) return std::nullopt;
  Mission mission;
  mission.SetStage(*stage);
  mission.SetMissionID(*id);
  mission.SetLevelPair(*pair);
  mission.SetTimeComplete(*time);
  mission.SetIsLocked(*locked == 1);
  return mission;
}

void MissionManager::LoadDataMaster(const engine::TextResource& file) {
  const auto lines = vastion::ReadCSV().Read(file);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (auto mission = ReadLine(lines[index])) {
      masterDataMissions.push_back(*mission);
    } else {
      // The table ships with the game and a test keeps it well formed; should a bad line slip
      // through anyway, the campaign goes on without that one mission rather than stopping.
      vastion::WarningLog("MissionManager : line " + std::to_string(index + 2) + " of " + file.name +
                          " is not a mission and is left out: \"" + lines[index] + "\"");
    }
  }
}

void MissionManager::UpdateMissionPlayer(const Mission& currentMission) {
  SaveManager& save = Game().save();
  auto& missions = save.playerData.DataMissionPlayer();
  for (std::size_t index = 0; index < missions.size(); ++index) {
    if (missions[index].MissionID() != currentMission.MissionID()) continue;
    if (index + 1 == missions.size()) return;
    missions[index + 1].SetIsLocked(false);
    save.UpdatePlayerData();
    UpdateDataMissionUI();
    return;
  }
}

void MissionManager::UpdateDataMissionUI() {
  dataMissionUI.clear();
  std::vector<Mission> group;
  std::int32_t stage = 1;
  for (const Mission& mission : Game().save().playerData.DataMissionPlayer()) {
    if (mission.Stage() == stage) {
      group.push_back(mission);
      continue;
    }
    // A stage that does not follow on starts a new group; a table whose first stage is not 1
    // thus begins with an empty group.
    dataMissionUI.push_back(std::move(group));
    group = {mission};
    stage = mission.Stage();
  }
  dataMissionUI.push_back(std::move(group));
}

bool MissionManager::IsMissionComplete(int mission) const {
  for (const Mission& own : Game().save().playerData.DataMissionPlayer()) {
    if (own.MissionID() == mission) return !own.IsLocked();
  }
  return true;
}

}  // namespace pairly

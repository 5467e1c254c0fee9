#pragma once
// The campaign's missions: the master table as shipped, the player's missions grouped by stage
// for the campaign screen, and the unlock of the next mission after a won match. The player's
// own copy of the missions lives in the progress record (SaveManager::playerData).
#include <optional>
#include <string_view>
#include <vector>

#include "Engine/Resources/TextResource.h"
#include "Scripts/Base/Mission.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class MissionManager : public GameBehaviour<> {
 public:
  // The master table, in line order.
  std::vector<Mission> masterDataMissions;
  // The player's missions grouped by stage: with stages 1, 2, 3 … without gaps, entry k holds
  // stage k + 1. Copies of the record's missions, rebuilt after every change of the record.
  std::vector<std::vector<Mission>> dataMissionUI;

  // Both lists empty.
  void Init();
  // Appends one mission per line of the table (after its header), in line order. A line that
  // does not read as a mission is left out and logged; the shipped table is checked by a test.
  void LoadDataMaster(const engine::TextResource& file);
  // Unlocks the player's mission that follows `currentMission` in the record, saves the record
  // and regroups. Nothing changes when `currentMission` is the last one or not in the record.
  void UpdateMissionPlayer(const Mission& currentMission);
  // Regroups the player's missions by stage, in record order.
  void UpdateDataMissionUI();
  // Whether the player's mission `mission` is open; also true for a mission the player does
  // not have.
  bool IsMissionComplete(int mission) const;

  // One table line: stage;ID;pair;time;locked, fields after the fifth ignored. None when a
  // field is missing or is not a number as a whole (time must be finite).
  static std::optional<Mission> ReadLine(std::string_view line);
};

}  // namespace pairly

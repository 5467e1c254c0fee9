/*
 * Gathers the progress into one value that can be copied and compared whole. Missions and
 * achievements can be edited in place through the non-const getters or replaced as complete lists;
 * nothing here saves a change or tells anyone of it.
 */
#pragma once
// The player's progress: the missions and achievements with their state, the seasonal reward,
// and the cosmetics in use. Saved as JSON on the device and on the backend.
#include <cstdint>
#include <vector>

#include "Scripts/Base/Achieve.h"
#include "Scripts/Base/Mission.h"
#include "Scripts/EnumsGame.h"
#include "Vastion/Enums.h"

namespace pairly {

class DataPlayerBase {
 public:
  std::int32_t SeasonalClaimable() const { return seasonReward; }
  void SetSeasonalClaimable(std::int32_t value) { seasonReward = value; }
  // Gives the stored list itself, so edits through it take effect at once; take a copy to work on
  // a draft.
  std::vector<Mission>& DataMissionPlayer() { return data; }
  const std::vector<Mission>& DataMissionPlayer() const { return data; }
  // Replaces every mission, so references or iterators to earlier elements must not be used
  // afterwards.
  void SetDataMissionPlayer(std::vector<Mission> value) { data = std::move(value); }
  std::vector<Achieve>& DataAchievements() { return achievements; }
  const std::vector<Achieve>& DataAchievements() const { return achievements; }
  void SetDataAchievements(std::vector<Achieve> value) { achievements = std::move(value); }
  vastion::Enums::EventsType EventSaved() const { return eventSeasonal; }
  void SetEventSaved(vastion::Enums::EventsType value) { eventSeasonal = value; }
  EnumsGame::BackCardImage BackCard() const { return selectedBackCard; }
  void SetBackCard(EnumsGame::BackCardImage value) { selectedBackCard = value; }
  EnumsGame::BackgroundAPImage BackgroundAP() const { return selectedAPImage; }
  void SetBackgroundAP(EnumsGame::BackgroundAPImage value) { selectedAPImage = value; }

  // Lists compare element by element in order: the same missions in another order make the records
  // unequal.
  friend bool operator==(const DataPlayerBase&, const DataPlayerBase&) = default;

 private:
  std::int32_t seasonReward = 0;
  std::vector<Mission> data;
  std::vector<Achieve> achievements;
  vastion::Enums::EventsType eventSeasonal = vastion::Enums::EventsType::NONE;
  // NO_DEFINED has no image path, so a fresh record needs a card back and a background set before
  // either can be drawn.
  EnumsGame::BackCardImage selectedBackCard = EnumsGame::BackCardImage::NO_DEFINED;
  EnumsGame::BackgroundAPImage selectedAPImage = EnumsGame::BackgroundAPImage::NO_DEFINED;
};

}  // namespace pairly

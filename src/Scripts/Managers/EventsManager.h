#pragma once
// Which events run in this start of the game: at most one monthly gold rush and at most one
// yearly season, picked once from the events configuration first loading fetched, by the
// device's clock as the service's time corrects it. Also the per-kind texts, pictures and reward items, and the season record's
// move to a new season.
//
//   EventsManager& events = Game().events();
//   if (events.eventSeasonal) background = events.GetBackgroundHome(events.eventSeasonal->eventType);
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Time/DateTime.h"
#include "Platform/Ads/SeasonWindow.h"
#include "Scripts/EnumsGame.h"
#include "Vastion/Enums.h"
#include "Vastion/Pandora/Base/EventJson.h"
#include "Vastion/Pandora/Base/EventObject.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class EventsManager : public GameBehaviour<> {
 public:
  using EventsType = vastion::Enums::EventsType;

  vastion::EventJson eventsList;
  std::map<std::string, std::string> dataPlayfab;
  std::optional<vastion::EventObject> eventTLE;
  std::optional<vastion::EventObject> eventSeasonal;
  EnumsGame::BackgroundAPImage BGRewardEvent = EnumsGame::BackgroundAPImage::NO_DEFINED;
  EnumsGame::BackCardImage BCRewardEvent = EnumsGame::BackCardImage::NO_DEFINED;
  std::int32_t levelPairSeasonal = 50;

  void Init();
  // Picks the running events by Now() and, when a season runs, moves the player's
  // record to it if it must (MustStartNewSeason).
  void ProccessEventsData();
  void ProccessEventsData(engine::DateTime now);
  // The same at `now`, without touching the player's record or the backend.
  void PickEvents(engine::DateTime now);

  // The clock the events run by: online, the device's corrected by the service's time (a
  // device clock moved by days does not open another month's gold rush); offline, the device's.
  engine::DateTime Now() const;
  // Whether `start` lies strictly before now.
  bool IsEventStarted(engine::DateTime start) const;
  static bool IsEventStarted(engine::DateTime start, engine::DateTime now);
  // A record of another season (or of none) starts the running one unless its reward waits
  // (state 1). A record of the running season is kept as it is: its trophies accumulate over
  // its matches across starts of the game, and a claimed reward stays claimed.
  static bool MustStartNewSeason(EventsType recordSeason, std::int32_t recordState, EventsType running);

  // Title key then detail key; none for a type outside the gold rush and the eight seasons.
  static std::optional<std::pair<std::string, std::string>> GetTitleAndDetailString(EventsType type);
  static std::optional<std::string> GetBannerEvent(EventsType type);
  static std::optional<std::string> GetBackgroundHome(EventsType type);
  // The season's decorations for the home screen (pictures with transparent edges, drawn apart
  // from its background so the screen can keep them clear of its controls); none for other types.
  static constexpr int HomeDecorations = 6;
  static std::vector<std::string> GetDecorationsHome(EventsType type);
  // These two also remember the type's reward item in BGRewardEvent / BCRewardEvent.
  std::optional<std::string> GetBGRewardEvent(EventsType type);
  std::optional<std::string> GetBCRewardEvent(EventsType type);

  // A day of the current month ("10"), or a day and month of the current year ("20,12"), at
  // 00:00 local time; none when the text is not that or the day does not exist.
  static std::optional<engine::DateTime> MonthlyDate(const std::string& day, engine::DateTime now);
  static std::optional<engine::DateTime> YearlyDate(const std::string& dayAndMonth, engine::DateTime now);

  // The days each event of the configuration runs, by the name of the season its house
  // adverts carry ("christmas", "gold_rush"), for the ad network to serve them only then.
  const platform::ads::SeasonWindows& HouseAdSeasons() const { return m_houseAdSeasons; }
  // That name for an event type; empty for a type without one.
  static std::string HouseAdSeason(EventsType type);

 private:
  void StartNewSeason();
  void AddHouseAdSeason(EventsType type, engine::DateTime start, engine::DateTime end);
  // Filled as the configuration is read, before its dates are made this year's.
  platform::ads::SeasonWindows m_houseAdSeasons;
};

}  // namespace pairly

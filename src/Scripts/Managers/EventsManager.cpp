#include "Scripts/Managers/EventsManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "Engine/Time/Time.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/DebugLog.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {
namespace {

using vastion::EventObject;
using EventsType = vastion::Enums::EventsType;
using EnumsGame::BackCardImage;
using EnumsGame::BackgroundAPImage;

// One row per season. The word is both the folder and a part of each file name, so "ocean" leads
// to "events/ocean/icon_ocean_event"; changing it means renaming the pictures too.
struct SeasonKind {
  EventsType type;
  const char* word;  // the folder of its pictures
  const char* titleKey;
  const char* detailKey;
  BackCardImage backCard;
  BackgroundAPImage background;
};

constexpr SeasonKind Seasons[] = {
    {EventsType::SEASONAL_EVENT_CHRISTMAS, "christmas", "EVENT_TITLE_CHRISTMAS", "EVENT_DETAIL_CHRISTMAS",
     BackCardImage::BC_EVENT_CHRISTMAS, BackgroundAPImage::BG_EVENT_CHRISTMAS},
    {EventsType::SEASONAL_EVENT_EASTER, "easter", "EVENT_TITLE_EASTER", "EVENT_DETAIL_EASTER",
     BackCardImage::BC_EVENT_EASTER, BackgroundAPImage::BG_EVENT_EASTER},
    {EventsType::SEASONAL_EVENT_NEW_YEAR, "newyear", "EVENT_TITLE_NEW_YEAR", "EVENT_DETAIL_NEW_YEAR",
     BackCardImage::BC_EVENT_NEW_YEAR, BackgroundAPImage::BG_EVENT_NEW_YEAR},
    {EventsType::SEASONAL_EVENT_CHINESE_NEW_YEAR, "chineselunar", "EVENT_TITLE_CHINESE_NEW_YEAR",
     "EVENT_DETAIL_CHINESE_NEW_YEAR", BackCardImage::BC_EVENT_CHINESE_LUNAR, BackgroundAPImage::BG_EVENT_CHINESE_LUNAR},
    {EventsType::SEASONAL_EVENT_HALLOWEN, "hallowen", "EVENT_TITLE_HALLOWEN", "EVENT_DETAIL_HALLOWEN",
     BackCardImage::BC_EVENT_HALLOWEN, BackgroundAPImage::BG_EVENT_HALLOWEN},
    {EventsType::SEASONAL_EVENT_VALENTINE, "valentine", "EVENT_TITLE_VALENTINE", "EVENT_DETAIL_VALENTINE",
     BackCardImage::BC_EVENT_VALENTINE, BackgroundAPImage::BG_EVENT_VALENTINE},
    {EventsType::SEASONAL_EVENT_EARTH, "earth", "EVENT_TITLE_EARTH", "EVENT_DETAIL_EARTH",
     BackCardImage::BC_EVENT_EARTH, BackgroundAPImage::BG_EVENT_EARTH},
    {EventsType::SEASONAL_EVENT_OCEAN, "ocean", "EVENT_TITLE_OCEAN", "EVENT_DETAIL_OCEAN",
     BackCardImage::BC_EVENT_OCEAN, BackgroundAPImage::BG_EVENT_OCEAN},
};

// The result points into the constant table, so it stays valid for the whole run. The gold rush
// has no row and gives null like an unknown type; callers turn that into an empty result.
const SeasonKind* FindSeason(EventsType type) {
  for (const SeasonKind& season : Seasons) {
    if (season.type == type) return &season;
  }
  return nullptr;
}

std::string Folder(const SeasonKind& season) { return std::string("events/") + season.word + "/"; }

// A whole decimal number and nothing else ("10", not "10a", " 10" or "").
std::optional<int> ReadNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops quietly at the first character that is no digit: "10a" yields 10 with stop
  // before the end, and only the last comparison refuses it. A minus sign is accepted here, and
  // MidnightOf then refuses the negative day or month.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<engine::DateTime> MidnightOf(int year, int month, std::optional<int> day) {
  // The month is tested before DaysInMonth is asked, so that call only gets months 1 to 12. Day 31
  // in April gives none, as does 29 February outside a leap year.
  if (!day || month < 1 || month > 12 || *day < 1 || *day > engine::DateTime::DaysInMonth(year, month)) {
    return std::nullopt;
  }
  return engine::DateTime::FromCivil(year, month, *day, 0, 0, 0, 0, engine::DateTimeKind::Local);
}

// The start is kept as a date beside the event because the event itself holds its dates as text,
// which Pick could not sort by.
struct Candidate {
  engine::DateTime start;
  EventObject event;
};

// The running event of one kind: of the entries that have not ended, the one with the earliest
// start, if that one has started. Entries with the same start keep their order in the list, so
// the one listed first wins.
std::optional<EventObject> Pick(std::vector<Candidate> candidates, engine::DateTime now) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.start.UtcTicks() < b.start.UtcTicks(); });
  // Looking at the first entry is enough: after the sort no other starts earlier, so if it has not
  // started, none has.
  if (candidates.empty() || !EventsManager::IsEventStarted(candidates.front().start, now)) return std::nullopt;
  EventObject picked = std::move(candidates.front().event);
  const auto keys = EventsManager::GetTitleAndDetailString(picked.eventType);
  // The title and description become text keys here, replacing whatever the configuration held; a
  // type without keys gets empty texts.
  picked.title = keys ? keys->first : std::string();
  picked.description = keys ? keys->second : std::string();
  return picked;
}

}  // namespace

// Forgets the parsed list and the picks but keeps dataPlayfab, so PickEvents can run again from
// the same text.
void EventsManager::Init() {
  eventsList = vastion::EventJson();
  eventTLE.reset();
  eventSeasonal.reset();
}

engine::DateTime EventsManager::Now() const {
  if (Game().hestia().IsOffline()) return Game().clock().LocalNow();
  return Game().gaia().ServiceCorrectedLocalNow();
}

void EventsManager::ProccessEventsData() { ProccessEventsData(Now()); }

void EventsManager::ProccessEventsData(engine::DateTime now) {
  PickEvents(now);
  if (!eventSeasonal) return;
  const DataPlayerBase& record = Game().save().playerData;
  if (MustStartNewSeason(record.EventSaved(), record.SeasonalClaimable(), eventSeasonal->eventType)) StartNewSeason();
}

void EventsManager::PickEvents(engine::DateTime now) {
  eventTLE.reset();
  eventSeasonal.reset();
  m_houseAdSeasons.clear();
  const auto found = dataPlayfab.find(vastion::GameSettings::PLAYFAB_EVENTS_DATA);
  const std::string text = found == dataPlayfab.end() ? std::string() : found->second;
  // Without a readable configuration there is nothing to pick from: no event runs, and the game
  // goes on.
  std::optional<vastion::EventJson> parsed = vastion::EventJson::FromJson(text);
  if (!parsed) {
    vastion::WarningLog(text.empty() ? "Events: no events configuration; no event runs"
                                     : "Events: the events configuration is not readable; no event runs");
    eventsList = vastion::EventJson();
    return;
  }
  eventsList = std::move(*parsed);
  std::vector<Candidate> monthly;
  std::vector<Candidate> yearly;
  for (EventObject& event : eventsList.listEvents) {
    const bool isMonthly = event.eventType == EventsType::TIME_LIMITED_EVENT_RUSH_GOLD;
    const auto start = isMonthly ? MonthlyDate(event.eventStart, now) : YearlyDate(event.eventStart, now);
    const auto end = isMonthly ? MonthlyDate(event.eventEnd, now) : YearlyDate(event.eventEnd, now);
    if (!start || !end) {
      vastion::WarningLog("Events: an event of type " + std::to_string(static_cast<int>(event.eventType)) +
                          " has a start \"" + event.eventStart + "\" or end \"" + event.eventEnd +
                          "\" that is not a date of this " + (isMonthly ? "month" : "year") + "; it does not run");
      continue;
    }
    // Every day of the event, this year's or not yet: its adverts run on those days.
    AddHouseAdSeason(event.eventType, *start, *end);
    event.eventStart = vastion::TimeHelper::ConvertDateToString(*start);
    event.eventEnd = vastion::TimeHelper::ConvertDateToString(*end);
    if (vastion::TimeHelper::GetRemainingTimeCustom(*end, now).ticks <= 0) continue;
    (isMonthly ? monthly : yearly).push_back({*start, event});
  }
  eventTLE = Pick(std::move(monthly), now);
  eventSeasonal = Pick(std::move(yearly), now);
}

bool EventsManager::IsEventStarted(engine::DateTime start) const { return IsEventStarted(start, Now()); }

bool EventsManager::IsEventStarted(engine::DateTime start, engine::DateTime now) {
  // At the exact start the remaining time is 0, which does not count as started. Together with the
  // end test in PickEvents, an event runs while start < now < end.
  return vastion::TimeHelper::GetRemainingTimeCustom(start, now).ticks < 0;
}

bool EventsManager::MustStartNewSeason(EventsType recordSeason, std::int32_t recordState, EventsType running) {
  // With state 1 the old season stays in the record even while another runs, and the question is
  // asked again at the next call.
  return recordState != 1 && recordSeason != running;
}

void EventsManager::StartNewSeason() {
  SaveManager& save = Game().save();
  save.playerData.SetEventSaved(eventSeasonal->eventType);
  save.playerData.SetSeasonalClaimable(0);
  // The trophies of the old season go; sent without waiting, like every server function.
  Game().pandora().cloudScript->CloudScriptVirtualCurrencies(
      vastion::Enums::Currencies::TR, "substractVC", Game().store().playerTrophies, "");
  save.UpdatePlayerData();
}

std::optional<std::pair<std::string, std::string>> EventsManager::GetTitleAndDetailString(EventsType type) {
  if (type == EventsType::TIME_LIMITED_EVENT_RUSH_GOLD) {
    return std::pair<std::string, std::string>{"EVENT_TITLE_GOLD_RUSH", "EVENT_DETAIL_GOLD_RUSH"};
  }
  const SeasonKind* season = FindSeason(type);
  if (season == nullptr) return std::nullopt;
  return std::pair<std::string, std::string>{season->titleKey, season->detailKey};
}

// For Easter this gives "events/easter/icon_easter_event".
std::optional<std::string> EventsManager::GetBannerEvent(EventsType type) {
  if (type == EventsType::TIME_LIMITED_EVENT_RUSH_GOLD) return std::string("events/goldrush/event_tle_gold_rush");
  const SeasonKind* season = FindSeason(type);
  if (season == nullptr) return std::nullopt;
  return Folder(*season) + "icon_" + season->word + "_event";
}

// The gold rush has no home background and gives none.
std::optional<std::string> EventsManager::GetBackgroundHome(EventsType type) {
  const SeasonKind* season = FindSeason(type);
  if (season == nullptr) return std::nullopt;
  return Folder(*season) + "bg_" + season->word + "_event";
}

std::vector<std::string> EventsManager::GetDecorationsHome(EventsType type) {
  std::vector<std::string> pictures;
  const SeasonKind* season = FindSeason(type);
  if (season == nullptr) return pictures;
  for (int i = 0; i < HomeDecorations; ++i) pictures.push_back(Folder(*season) + "home_decor_" + season->word + "_" + std::to_string(i));
  return pictures;
}

// A type without a row returns before the assignment, so BGRewardEvent keeps the item of the last
// successful call.
std::optional<std::string> EventsManager::GetBGRewardEvent(EventsType type) {
  const SeasonKind* season = FindSeason(type);
  if (season == nullptr) return std::nullopt;
  BGRewardEvent = season->background;
  return Folder(*season) + "bg_ap_event_" + season->word + "_prev";
}

// Sets BCRewardEvent only; the background item is remembered separately by GetBGRewardEvent, so a
// caller needing both must call both.
std::optional<std::string> EventsManager::GetBCRewardEvent(EventsType type) {
  const SeasonKind* season = FindSeason(type);
  if (season == nullptr) return std::nullopt;
  BCRewardEvent = season->backCard;
  return Folder(*season) + "back_card_event_" + season->word + "_ok";
}

std::optional<engine::DateTime> EventsManager::MonthlyDate(const std::string& day, engine::DateTime now) {
  return MidnightOf(now.Year(), now.Month(), ReadNumber(day));
}

std::optional<engine::DateTime> EventsManager::YearlyDate(const std::string& dayAndMonth, engine::DateTime now) {
  const std::size_t comma = dayAndMonth.find(',');
  // Without a comma there is no month to read, so a monthly text such as "10" gives none here.
  if (comma == std::string::npos) return std::nullopt;
  const std::string_view text(dayAndMonth);
  // For "20,12" the month is "12" and the day "20". A second comma or a space would land in one of
  // the two parts, and ReadNumber refuses it.
  const std::optional<int> month = ReadNumber(text.substr(comma + 1));
  if (!month) return std::nullopt;
  return MidnightOf(now.Year(), *month, ReadNumber(text.substr(0, comma)));
}

std::string EventsManager::HouseAdSeason(EventsType type) {
  switch (type) {
    case EventsType::TIME_LIMITED_EVENT_RUSH_GOLD: return "gold_rush";
    case EventsType::SEASONAL_EVENT_CHRISTMAS: return "christmas";
    case EventsType::SEASONAL_EVENT_EASTER: return "easter";
    case EventsType::SEASONAL_EVENT_NEW_YEAR: return "new_year";
    case EventsType::SEASONAL_EVENT_CHINESE_NEW_YEAR: return "chinese_new_year";
    case EventsType::SEASONAL_EVENT_HALLOWEN: return "hallowen";
    case EventsType::SEASONAL_EVENT_VALENTINE: return "valentine";
    case EventsType::SEASONAL_EVENT_EARTH: return "earth";
    case EventsType::SEASONAL_EVENT_OCEAN: return "ocean";
    default: return {};
  }
}

void EventsManager::AddHouseAdSeason(EventsType type, engine::DateTime start, engine::DateTime end) {
  const std::string season = HouseAdSeason(type);
  if (season.empty()) return;
  const bool isMonthly = type == EventsType::TIME_LIMITED_EVENT_RUSH_GOLD;
  m_houseAdSeasons[season].push_back({isMonthly ? 0 : start.Month(), start.Day(), isMonthly ? 0 : end.Month(), end.Day()});
}

}  // namespace pairly

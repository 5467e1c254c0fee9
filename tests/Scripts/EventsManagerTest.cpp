#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Support/GameEngineFixture.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {
namespace {

using engine::DateTime;
using EventsType = vastion::Enums::EventsType;

// Event dates are days of the local calendar, so the test times are local too; without an hour it
// is the midnight that begins the day.
DateTime Local(int year, int month, int day, int hour = 0, int minute = 0) {
  return DateTime::FromCivil(year, month, day, hour, minute, 0, 0, engine::DateTimeKind::Local);
}

// The dates come in two forms: a gold rush gives only a day of the month, such as "10", and a
// season gives day and month, so "20,10" is 20 October. The arguments are pasted in unescaped and
// must not contain quotes or backslashes.
std::string Entry(int type, const std::string& start, const std::string& end, int cap = 20000) {
  return R"({"eventType":)" + std::to_string(type) + R"(,"rewardTLE":3000,"pairTLE":12,"missionCapsSeasonal":)" +
         std::to_string(cap) + R"(,"eventStart":")" + start + R"(","eventEnd":")" + end +
         R"(","title":"t","description":"d"})";
}

// The comma goes before each entry but the first, so a list of none or one is valid JSON as well.
std::string List(const std::vector<std::string>& entries) {
  std::string text = R"({"listEvents":[)";
  for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
  return text + "]}";
}

// GoogleTest builds the test's name from this, so each name must be unique in its suite and use
// only letters, digits and underscores.
template <class Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

struct DateCase {
  const char* name;
  std::vector<std::string> entries;
  DateTime now;
  EventsType runningTLE;       // NONE: no gold rush runs
  EventsType runningSeasonal;  // NONE: no season runs
  // Zero leaves the cap unchecked. It is needed where both seasons are Christmas and the type
  // cannot tell them apart: 500 marks the first listed, 900 the second.
  int seasonalCap = 0;         // which of two seasons of the same type runs
};

class EventsDatesTest : public testsupport::GameEngineFixture, public ::testing::WithParamInterface<DateCase> {};

TEST_P(EventsDatesTest, PicksTheRunningEventOfEachKind) {
  EventsManager& events = context->events();
  events.Init();
  events.dataPlayfab[vastion::GameSettings::PLAYFAB_EVENTS_DATA] = List(GetParam().entries);
  events.PickEvents(GetParam().now);
  EXPECT_EQ(events.eventTLE ? events.eventTLE->eventType : EventsType::NONE, GetParam().runningTLE);
  EXPECT_EQ(events.eventSeasonal ? events.eventSeasonal->eventType : EventsType::NONE, GetParam().runningSeasonal);
  if (GetParam().seasonalCap != 0 && events.eventSeasonal) {
    EXPECT_EQ(events.eventSeasonal->missionCapsSeasonal, GetParam().seasonalCap);
  }
}

constexpr EventsType Rush = EventsType::TIME_LIMITED_EVENT_RUSH_GOLD;
constexpr EventsType None = EventsType::NONE;
constexpr EventsType Halloween = EventsType::SEASONAL_EVENT_HALLOWEN;
constexpr EventsType Christmas = EventsType::SEASONAL_EVENT_CHRISTMAS;

// An event runs strictly between its two midnights: "10" to "15" is not yet on at 10 March 00:00
// and is over at 15 March 00:00. A rush takes month and year from the current time, so it recurs
// monthly, and a day "31" in April drops the entry. A season takes only the year: "20,12" to "5,1"
// in 2026 ends before it starts and matches no time. Among running seasons the earlier start wins
// over list order, which decides only between equal starts.
INSTANTIATE_TEST_SUITE_P(
    Dates, EventsDatesTest,
    ::testing::Values(
        DateCase{"RushWithinItsDays", {Entry(1, "10", "15")}, Local(2026, 3, 12, 10), Rush, None},
        DateCase{"RushEndsAtMidnightOfItsEndDay", {Entry(1, "10", "15")}, Local(2026, 3, 15), None, None},
        DateCase{"RushAfterItsEndDay", {Entry(1, "10", "15")}, Local(2026, 3, 20, 8), None, None},
        DateCase{"RushNotStartedYet", {Entry(1, "10", "15")}, Local(2026, 3, 9, 23, 59), None, None},
        DateCase{"RushStartEqualToNowHasNotStarted", {Entry(1, "10", "15")}, Local(2026, 3, 10), None, None},
        DateCase{"RushRecursNextMonth", {Entry(1, "10", "15")}, Local(2026, 4, 11, 9), Rush, None},
        DateCase{"EndedRushDroppedLaterOneRuns", {Entry(1, "1", "5"), Entry(1, "10", "15")}, Local(2026, 3, 12, 10),
                 Rush, None},
        DateCase{"RushDayNotInThisMonth", {Entry(1, "10", "31")}, Local(2026, 4, 12), None, None},
        DateCase{"RushDayNotANumber", {Entry(1, "10a", "15"), Entry(1, "", "15")}, Local(2026, 3, 12), None, None},
        DateCase{"SeasonWithinItsDates", {Entry(6, "20,10", "5,11")}, Local(2026, 10, 25, 12), None, Halloween},
        DateCase{"SeasonEndsAtMidnightOfItsEndDay", {Entry(6, "20,10", "5,11")}, Local(2026, 11, 5), None, None},
        DateCase{"SeasonStartEqualToNowHasNotStarted", {Entry(6, "20,10", "5,11")}, Local(2026, 10, 20), None, None},
        DateCase{"SeasonAcrossNewYearNeverRunsInDecember", {Entry(2, "20,12", "5,1")}, Local(2026, 12, 24), None, None},
        DateCase{"SeasonAcrossNewYearNeverRunsInJanuary", {Entry(2, "20,12", "5,1")}, Local(2027, 1, 2), None, None},
        DateCase{"OverlappingSeasonsEarlierStartRuns", {Entry(2, "10,12", "30,12"), Entry(6, "1,12", "28,12")},
                 Local(2026, 12, 24), None, Halloween},
        DateCase{"SameStartTheFirstListedRuns", {Entry(2, "1,12", "30,12", 500), Entry(2, "1,12", "28,12", 900)},
                 Local(2026, 12, 24), None, Christmas, 500},
        DateCase{"SeasonWithAnImpossibleDateIsSkipped", {Entry(6, "31,4", "5,5"), Entry(2, "1,12", "31,12")},
                 Local(2026, 12, 24), None, Christmas},
        DateCase{"SeasonWithoutAComma", {Entry(2, "112", "3112")}, Local(2026, 12, 24), None, None},
        DateCase{"BothKindsAtOnce", {Entry(2, "1,12", "31,12"), Entry(1, "20", "28")}, Local(2026, 12, 24, 10), Rush,
                 Christmas}),
    NameOf<DateCase>);

class EventsManagerTest : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    events_ = &context->events();
  }
  EventsManager& events() { return *events_; }

 private:
  EventsManager* events_ = nullptr;
};

TEST_F(EventsManagerTest, AMissingOrUnreadableTextRunsNothing) {
  // In turn: no text, text that is not JSON, JSON with an array at the top, and a listEvents that
  // is not an array.
  for (const char* text : {"", "not json", "[1,2]", R"({"listEvents":"x"})"}) {
    events().Init();
    events().dataPlayfab.clear();
    // The text without characters is not stored at all, so that round tests a missing key.
    if (*text != '\0') events().dataPlayfab[vastion::GameSettings::PLAYFAB_EVENTS_DATA] = text;
    events().PickEvents(Local(2026, 12, 24, 10));
    EXPECT_FALSE(events().eventTLE) << text;
    EXPECT_FALSE(events().eventSeasonal) << text;
  }
}

TEST_F(EventsManagerTest, TheRunningEventCarriesItsDatesAndTextKeys) {
  // On 12 October the rush from the 10th to the 15th is on, while the season begins on the 20th.
  // The placeholder texts "t" and "d" must be gone afterwards, replaced by keys that follow from
  // the event type.
  events().dataPlayfab[vastion::GameSettings::PLAYFAB_EVENTS_DATA] = List({Entry(1, "10", "15"), Entry(6, "20,10", "5,11")});
  events().PickEvents(Local(2026, 10, 12, 10));
  ASSERT_TRUE(events().eventTLE);
  EXPECT_EQ(events().eventTLE->title, "EVENT_TITLE_GOLD_RUSH");
  EXPECT_EQ(events().eventTLE->description, "EVENT_DETAIL_GOLD_RUSH");
  const auto end = vastion::TimeHelper::ConvertStringToDate(events().eventTLE->eventEnd);
  ASSERT_TRUE(end);
  // The bare "15" has become a full date in the month of the given time. UtcTicks compares the
  // instants, whatever kind of time the parsed date has.
  EXPECT_EQ(end->UtcTicks(), Local(2026, 10, 15).UtcTicks());
  // The season has not started on 12 October, but its dates are rewritten all the same.
  EXPECT_FALSE(events().eventSeasonal);
  const auto start = vastion::TimeHelper::ConvertStringToDate(events().eventsList.listEvents[1].eventStart);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->UtcTicks(), Local(2026, 10, 20).UtcTicks());
}

TEST_F(EventsManagerTest, KindsMapToTheirPicturesAndRewards) {
  EXPECT_EQ(EventsManager::GetBannerEvent(EventsType::TIME_LIMITED_EVENT_RUSH_GOLD), "events/goldrush/event_tle_gold_rush");
  EXPECT_EQ(EventsManager::GetBannerEvent(EventsType::SEASONAL_EVENT_CHRISTMAS), "events/christmas/icon_christmas_event");
  EXPECT_EQ(EventsManager::GetBackgroundHome(Halloween), "events/hallowen/bg_hallowen_event");
  EXPECT_FALSE(EventsManager::GetBackgroundHome(EventsType::TIME_LIMITED_EVENT_RUSH_GOLD));
  // This lookup and GetBCRewardEvent need the instance because they also store the matching enum
  // value in BGRewardEvent or BCRewardEvent; the lookups above only return a path.
  EXPECT_EQ(events().GetBGRewardEvent(EventsType::SEASONAL_EVENT_CHINESE_NEW_YEAR),
            "events/chineselunar/bg_ap_event_chineselunar_prev");
  EXPECT_EQ(events().BGRewardEvent, EnumsGame::BackgroundAPImage::BG_EVENT_CHINESE_LUNAR);
  EXPECT_EQ(events().GetBCRewardEvent(EventsType::SEASONAL_EVENT_OCEAN), "events/ocean/back_card_event_ocean_ok");
  EXPECT_EQ(events().BCRewardEvent, EnumsGame::BackCardImage::BC_EVENT_OCEAN);
  // Reserved slots and NONE have neither texts nor pictures.
  for (auto type : {EventsType::NONE, static_cast<EventsType>(10), static_cast<EventsType>(19)}) {
    EXPECT_FALSE(EventsManager::GetTitleAndDetailString(type));
    EXPECT_FALSE(EventsManager::GetBannerEvent(type));
    EXPECT_FALSE(events().GetBCRewardEvent(type));
  }
  // A lookup that finds nothing leaves the stored value alone, so the ocean card back from above
  // is still there.
  EXPECT_EQ(events().BCRewardEvent, EnumsGame::BackCardImage::BC_EVENT_OCEAN);
}

struct SeasonCase {
  const char* name;
  EventsType recordSeason;
  // As the row names below show, 0 is still collecting, 1 has a reward waiting and 2 has claimed
  // it.
  int recordState;
  bool startsNew;
};

class NewSeasonTest : public testsupport::GameEngineFixture, public ::testing::WithParamInterface<SeasonCase> {};

// Christmas runs; the record is as given.
TEST_P(NewSeasonTest, TheRecordMovesToTheRunningSeasonOnlyWhenItMust) {
  EXPECT_EQ(EventsManager::MustStartNewSeason(GetParam().recordSeason, GetParam().recordState, Christmas),
            GetParam().startsNew);
  context->pandora().Init();
  SaveManager& save = context->save();
  save.playerData.SetEventSaved(GetParam().recordSeason);
  save.playerData.SetSeasonalClaimable(GetParam().recordState);
  EventsManager& events = context->events();
  events.dataPlayfab[vastion::GameSettings::PLAYFAB_EVENTS_DATA] = List({Entry(2, "1,12", "31,12")});
  events.ProccessEventsData(Local(2026, 12, 24, 10));
  ASSERT_TRUE(events.eventSeasonal);
  if (GetParam().startsNew) {
    EXPECT_EQ(save.playerData.EventSaved(), Christmas);
    EXPECT_EQ(save.playerData.SeasonalClaimable(), 0);
  } else {
    EXPECT_EQ(save.playerData.EventSaved(), GetParam().recordSeason);
    EXPECT_EQ(save.playerData.SeasonalClaimable(), GetParam().recordState);
  }
}

// A new season starts when the record names another one and its state is not 1. Halloween with
// state 2 becomes Christmas with state 0, but Halloween with state 1 stays, so the waiting reward
// is not lost. The running season is never restarted, as that would set a claimed state 2 back to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Records, NewSeasonTest,
    ::testing::Values(SeasonCase{"NoSeasonCollecting", None, 0, true},
                      SeasonCase{"EarlierSeasonCollecting", Halloween, 0, true},
                      SeasonCase{"EarlierSeasonClaimed", Halloween, 2, true},
                      SeasonCase{"EarlierSeasonRewardWaiting", Halloween, 1, false},
                      SeasonCase{"RunningSeasonCollecting", Christmas, 0, false},
                      SeasonCase{"RunningSeasonRewardWaiting", Christmas, 1, false},
                      SeasonCase{"RunningSeasonClaimed", Christmas, 2, false}),
    NameOf<SeasonCase>);

}  // namespace
}  // namespace pairly

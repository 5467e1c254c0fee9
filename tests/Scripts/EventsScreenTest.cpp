// The events screen on the headless engine: what each tab shows for each season state, the
// remaining-time and difficulty texts, the target reached on the screen, and a match asked for
// without enough energy.
#include "Scripts/Layouts/Events.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/MenuFixture.h"
#include "Vastion/GameSettings.h"

namespace pairly {
namespace {

using engine::DateTime;
using EventsType = vastion::Enums::EventsType;

// Seconds and the unit below them are fixed at zero, so times built here fall on whole minutes and
// any remainder in a test comes from what the test adds.
DateTime Local(int year, int month, int day, int hour = 0, int minute = 0) {
  return DateTime::FromCivil(year, month, day, hour, minute, 0, 0, engine::DateTimeKind::Local);
}

// The seasonal dates read as day,month, since 31 can be no month. The 24 December 10:00 that
// OpenWith passes lies inside both windows, 1 to 31 December and the 20th to the 28th, so neither
// entry is ruled out by its dates.
constexpr const char* ChristmasAndRush =
    R"({"listEvents":[{"eventType":2,"missionCapsSeasonal":1000,"eventStart":"1,12","eventEnd":"31,12"},)"
    R"({"eventType":1,"rewardTLE":3000,"pairTLE":12,"eventStart":"20","eventEnd":"28"}]})";

class EventsScreenTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
  }
  // The events first loading would have picked on 24 December (or none), then the screen.
  void OpenWith(bool seasonRuns, EventsType recordSeason, int state, int trophies = 0, int energy = 10) {
    EventsManager& events = context->events();
    events.Init();
    if (seasonRuns) {
      events.dataPlayfab[vastion::GameSettings::PLAYFAB_EVENTS_DATA] = ChristmasAndRush;
      events.PickEvents(Local(2026, 12, 24, 10));
    }
    context->save().playerData.SetEventSaved(recordSeason);
    context->save().playerData.SetSeasonalClaimable(state);
    context->store().playerTrophies = trophies;
    context->store().playerEnergies = energy;
    Open("Event");
  }
};

// One row of the season tab's table. The rows are filled by position, so the order of the fields
// matters. The state is 0 while collecting, 1 with a reward waiting and 2 once claimed, and the
// five flags say what must be visible; in each row exactly one is true.
struct StateCase {
  const char* name;
  bool seasonRuns;
  EventsType recordSeason;
  int state;
  bool play, claim, claimed, ended, noEvent;
};

class EventsSeasonTabTest : public EventsScreenTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(EventsSeasonTabTest, ShowsWhatTheSeasonStateAllows) {
  const StateCase& c = GetParam();
  // Trophies stay at the default 0, below the target of 1000, so a row with state 0 is not moved
  // on to state 1 by the screen.
  OpenWith(c.seasonRuns, c.recordSeason, c.state);
  Play("tap tabs/rbSeasonal");
  EXPECT_EQ(Shown("panelUI/btnPlay"), c.play);
  EXPECT_EQ(Shown("panelUI/btnClaim"), c.claim);
  EXPECT_EQ(Shown("panelUI/txtWasClaimed"), c.claimed);
  EXPECT_EQ(Shown("panelEventEnded"), c.ended);
  EXPECT_EQ(Shown("txtNoEvent"), c.noEvent);
}

constexpr EventsType Christmas = EventsType::SEASONAL_EVENT_CHRISTMAS;
constexpr EventsType Halloween = EventsType::SEASONAL_EVENT_HALLOWEN;

// A waiting reward from another season comes before the running one: Halloween with state 1 shows
// the ended panel even during Christmas. Once it is claimed (state 2), the running season offers
// Play, and without a season the tab shows the no-event text. The row's name becomes part of the
// test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    States, EventsSeasonTabTest,
    ::testing::Values(StateCase{"RunningCollecting", true, Christmas, 0, true, false, false, false, false},
                      StateCase{"RunningRewardWaiting", true, Christmas, 1, false, true, false, false, false},
                      StateCase{"RunningClaimed", true, Christmas, 2, false, false, true, false, false},
                      StateCase{"OtherSeasonRewardWaiting", true, Halloween, 1, false, false, false, true, false},
                      StateCase{"NoSeasonRewardWaiting", false, Halloween, 1, false, false, false, true, false},
                      StateCase{"NoSeasonCollecting", false, Halloween, 0, false, false, false, false, true},
                      StateCase{"NoSeasonClaimed", false, Halloween, 2, false, false, false, false, true},
                      StateCase{"OtherSeasonClaimed", true, Halloween, 2, true, false, false, false, false}),
    [](const ::testing::TestParamInfo<StateCase>& param) { return std::string(param.param.name); });

TEST_F(EventsScreenTest, RemainingTimeAndDifficultyTexts) {
  const DateTime now = Local(2026, 12, 24, 10);
  EXPECT_EQ(Events::RemainingText(context->hermes(), now.AddSeconds((2 * 24 + 5) * 3600.0 + 59), now),
            context->hermes().GetString("EVENT_REMAINING_1", "2", "5"));
  EXPECT_EQ(Events::RemainingText(context->hermes(), now.AddSeconds(23 * 3600.0 + 40 * 60), now),
            context->hermes().GetString("EVENT_REMAINING_2", "23", "40"));
  // Ended while the game stayed open: nothing left, never a negative time.
  EXPECT_EQ(Events::RemainingText(context->hermes(), now.AddSeconds(-19 * 3600.0 - 8 * 60), now),
            context->hermes().GetString("EVENT_REMAINING_2", "0", "0"));
  EXPECT_EQ(Events::DifficultyText(context->hermes(), 7), Localized("FREE_MODE_EASY"));
  EXPECT_EQ(Events::DifficultyText(context->hermes(), 8), Localized("FREE_MODE_NORMAL"));
  EXPECT_EQ(Events::DifficultyText(context->hermes(), 14), Localized("FREE_MODE_NORMAL"));
  EXPECT_EQ(Events::DifficultyText(context->hermes(), 15), Localized("FREE_MODE_HARD"));
}

TEST_F(EventsScreenTest, TrophiesAtTheTargetMakeTheRewardClaimable) {
  OpenWith(true, Christmas, 0, 1000);
  Play("tap tabs/rbSeasonal");
  EXPECT_EQ(context->save().playerData.SeasonalClaimable(), 1);
  EXPECT_TRUE(Shown("panelUI/btnClaim"));
  EXPECT_FALSE(Shown("panelUI/btnPlay"));
}

TEST_F(EventsScreenTest, ASeasonalMatchWithOneEnergyAsksForTheMissingOne) {
  // One energy with one reported missing means that the match costs two.
  OpenWith(true, Christmas, 0, 0, 1);
  Play("tap tabs/rbSeasonal\ntap panelUI/btnPlay\nwait-popup POPUP_NEC");
  EXPECT_EQ(TextOf("popupNEC/txtValueMiss"), "1");
  EXPECT_EQ(engine->activeScene(), "Event");
}

}  // namespace
}  // namespace pairly

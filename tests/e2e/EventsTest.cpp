// The monthly gold rush and the yearly seasons, online, through the real screens and the real
// service in this process, with the device clock set to the day each case needs (as
// `pairly --now` does): playing them for energy, trophies that survive a restart up to the
// season's target, the reward choice, the fallback gold of an ended season, and days without
// any event.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/Base/Card.h"
#include "Scripts/GameApp.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Layouts/Events.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Server/Admin/AdminCommands.h"
#include "Vastion/Hermes/Hermes.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;
using EventsType = vastion::Enums::EventsType;

class EventsTest : public e2e::OnlineGameTest {
 protected:
  const DataPlayerBase& Record() const { return context->save().playerData; }
  // A new player on Christmas Eve whose trophies reached the season's target: its reward waits,
  // on the device and the service alike.
  void ReachChristmasTarget() {
    FirstStartOn("2026-12-24T10:00");
    SaveManager& save = context->save();
    save.playerData.SetEventSaved(EventsType::SEASONAL_EVENT_CHRISTMAS);
    save.playerData.SetSeasonalClaimable(1);
    save.UpdatePlayerData();
    context->pandora().playerPandora->SavePlayerDataOnline();
    ASSERT_TRUE(FramesUntil([this] { return context->pandora().m_status == 0; }));
    ChangeBalance("TR", 20000);
  }
  // A new player on a clean device, for the next case of a table.
  void CleanDevice() {
    driver.reset();
    engine.reset();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
  }
  bool TabOn(const std::string& tab) const { return Find("tabs/" + tab)->GetComponent<engine::Toggle>()->isOn(); }
};

// 12 March: the gold rush of the 10th to the 15th runs (12 pairs for 3000 gold), no season does.
TEST_F(EventsTest, AGoldRushWinCostsOneEnergyAndPaysItsReward) {
  FirstStartOn("2026-03-12T10:00");
  const std::int32_t energy = ServiceBalance("EG");
  const std::int32_t gold = ServiceBalance("GD");
  Play("tap btnEvents\nwait-screen Event");
  EXPECT_TRUE(Visible("panelUI/panelTLE"));
  EXPECT_EQ(Text("panelUI/txtTittleEvent"), "Gold Rush");
  EXPECT_EQ(Text("panelUI/panelTLE/txtRewardTLEVal"), "3000");
  EXPECT_EQ(Picture("panelUI/imgEvent"), "events/goldrush/event_tle_gold_rush");
  EXPECT_NE(Text("panelUI/txtRemainingEventTime").find('2'), std::string::npos);  // 2 days 13 hours
  EXPECT_EQ(Text("panelUI/btnPlay/cost/txtCost"), "1") << "the button says what a start costs";
  Play("tap panelUI/btnPlay");
  WinMatch();
  Play("wait-screen Event");
  EXPECT_EQ(ServiceBalance("EG"), energy - 1);
  EXPECT_EQ(ServiceBalance("GD"), gold + 3000);
  EXPECT_EQ(ServiceBalance("TR"), 0);
}

// A gold rush's Retry plays it again for its full reward, at the energy a start costs.
TEST_F(EventsTest, AGoldRushRetriedPaysItsRewardAgainForOneMoreEnergy) {
  FirstStartOn("2026-03-12T10:00");
  const std::int32_t energy = ServiceBalance("EG");
  const std::int32_t gold = ServiceBalance("GD");
  Play("tap btnEvents\nwait-screen Event\ntap panelUI/btnPlay\nwait-screen APCampaign");
  FindAllPairs();
  Play("wait-popup POPUP_RESULT");
  EXPECT_EQ(Text("btnRetryWin/cost/txtCost"), "1");
  EXPECT_FALSE(Visible("btnNextWin"));
  Play("tap btnRetryWin\nwait-screen APCampaign");
  EXPECT_EQ(ServiceBalance("GD"), gold + 3000);
  EXPECT_EQ(ServiceBalance("EG"), energy - 2);
  WinMatch();
  Play("wait-screen Event");
  EXPECT_TRUE(TabOn("rbTLE"));
  EXPECT_EQ(ServiceBalance("GD"), gold + 6000);
  EXPECT_EQ(ServiceBalance("EG"), energy - 2);
}

// 24 December: Christmas (1 to 31 December, target 20000) runs.
TEST_F(EventsTest, ASeasonCollectsTrophiesAcrossStartsUpToItsTargetAndItsRewardIsChosenOnce) {
  FirstStartOn("2026-12-24T10:00");
  EXPECT_EQ(Picture("background"), "events/christmas/bg_christmas_event");
  context->events().levelPairSeasonal = 3;  // as the cheats menu sets it
  const std::int32_t energy = ServiceBalance("EG");
  Play("tap btnEvents\nwait-screen Event\ntap tabs/rbSeasonal");
  EXPECT_EQ(Text("panelUI/txtTittleEvent"), "Christmas Magic");
  EXPECT_EQ(Text("panelUI/panelSeasonal/txtCapsSeasonalVal"), "20000");
  EXPECT_EQ(Text("panelUI/btnPlay/cost/txtCost"), "2");
  Play("tap panelUI/btnPlay");
  WinMatch();
  Play("wait-screen Event");
  EXPECT_EQ(context->actionPhase().GetCardsObject().size(), 6u);
  EXPECT_EQ(ServiceBalance("EG"), energy - 2);
  const std::int32_t first = ServiceBalance("TR");
  EXPECT_GT(first, 0);
  EXPECT_EQ(Record().EventSaved(), EventsType::SEASONAL_EVENT_CHRISTMAS);

  // The next start keeps the season's trophies, and the next win adds to them.
  RestartOn("2026-12-24T18:00");
  EXPECT_EQ(ServiceBalance("TR"), first);
  context->events().levelPairSeasonal = 3;
  Play("tap btnEvents\nwait-screen Event\ntap tabs/rbSeasonal\ntap panelUI/btnPlay");
  WinMatch();
  Play("wait-screen Event");
  const std::int32_t second = ServiceBalance("TR");
  EXPECT_GT(second, first);
  EXPECT_EQ(Record().SeasonalClaimable(), 0);

  // 50 short of the target: the next win pays 50, not its full reward, and the reward waits.
  ChangeBalance("TR", 19950 - second);
  const std::int32_t gold = ServiceBalance("GD");
  RestartOn("2026-12-25T09:00");
  context->events().levelPairSeasonal = 3;
  Play("tap btnEvents\nwait-screen Event\ntap tabs/rbSeasonal\ntap panelUI/btnPlay");
  WinMatch();
  Play("wait-screen Event");
  EXPECT_EQ(ServiceBalance("TR"), 20000);
  EXPECT_EQ(ServiceBalance("GD"), gold + 50);
  EXPECT_EQ(Record().SeasonalClaimable(), 1);

  Play("tap tabs/rbSeasonal");
  EXPECT_TRUE(Visible("panelUI/btnClaim"));
  EXPECT_FALSE(Visible("panelUI/btnPlay"));
  Play("tap panelUI/btnClaim\nwait-screen RewardsClaim");
  EXPECT_EQ(Picture("items/rewardBC/imgBC"), "events/christmas/back_card_event_christmas_ok");
  EXPECT_TRUE(Visible("items/rewardBC/btnSelectBC"));
  Play("tap items/rewardBC/btnSelectBC\nwait-popup POPUP_CONFIRMATION\ntap popupConfirmation/btnYesExit");
  // Taken, it is the player's to put into use or not.
  Play("wait-popup POPUP_CONFIRMATION");
  EXPECT_EQ(Text("popupConfirmation/txtConfirmation"), "The card back is yours. Use it in your matches now?");
  EXPECT_TRUE(ServiceOwns("BC_EVENT_CHRISTMAS"));
  EXPECT_EQ(Record().BackCard(), EnumsGame::BackCardImage::BC_DEFAULT) << "not before the answer";
  Play("tap popupConfirmation/btnYesExit\nwait-screen Event");
  EXPECT_TRUE(ServiceOwns("BC_EVENT_CHRISTMAS"));
  EXPECT_EQ(ServiceBalance("TR"), 0);
  EXPECT_EQ(Record().SeasonalClaimable(), 2);
  EXPECT_EQ(Record().BackCard(), EnumsGame::BackCardImage::BC_EVENT_CHRISTMAS);
  Play("tap tabs/rbSeasonal");
  EXPECT_TRUE(Visible("panelUI/txtWasClaimed"));
  EXPECT_FALSE(Visible("panelUI/btnPlay"));
  EXPECT_FALSE(Visible("panelUI/btnClaim"));

  // The next match deals the chosen back; the next start still shows the reward as claimed.
  Play("back\nwait-screen Home\ntap btnFreePlay\nwait-screen Freeplay\ntap btnPlay\nwait-screen APCampaign");
  EXPECT_EQ(Picture("cards[0]"), "events/christmas/back_card_event_christmas_ok");
  RestartOn("2026-12-26T09:00");
  Play("tap btnEvents\nwait-screen Event\ntap tabs/rbSeasonal");
  EXPECT_TRUE(Visible("panelUI/txtWasClaimed"));
}

// The season's background taken, "No" to using it now: owned, the reward claimed, and the
// background in use stays the player's own.
TEST_F(EventsTest, ATakenRewardItemIsNotPutIntoUseWhenThePlayerSaysNo) {
  ASSERT_NO_FATAL_FAILURE(ReachChristmasTarget());
  RestartOn("2026-12-24T11:00");
  const auto inUse = Record().BackgroundAP();
  Play("tap btnEvents\nwait-screen Event\ntap tabs/rbSeasonal\ntap panelUI/btnClaim\nwait-screen RewardsClaim");
  Play("tap items/rewardBG/btnSelectBG\nwait-popup POPUP_CONFIRMATION\ntap popupConfirmation/btnYesExit");
  Play("wait-popup POPUP_CONFIRMATION");
  EXPECT_EQ(Text("popupConfirmation/txtConfirmation"), "The background is yours. Use it in your matches now?");
  Play("tap popupConfirmation/btnNoExit\nwait-screen Event");
  EXPECT_TRUE(ServiceOwns("BG_EVENT_CHRISTMAS"));
  EXPECT_EQ(Record().SeasonalClaimable(), 2);
  EXPECT_EQ(Record().BackgroundAP(), inUse);
  RestartOn("2026-12-24T12:00");
  EXPECT_EQ(Record().BackgroundAP(), inUse) << "the service's copy agrees";
}

// A Christmas reward left waiting is paid as gold on 20 January (Chinese New Year runs), once.
TEST_F(EventsTest, AnEndedSeasonsWaitingRewardPaysTheFallbackGoldOnce) {
  ASSERT_NO_FATAL_FAILURE(ReachChristmasTarget());

  RestartOn("2027-01-20T10:00");
  EXPECT_EQ(Record().SeasonalClaimable(), 1);  // a waiting reward never starts a new season
  const std::int32_t gold = ServiceBalance("GD");
  Play("tap btnEvents\nwait-screen Event\ntap tabs/rbSeasonal");
  EXPECT_TRUE(Visible("panelEventEnded"));
  EXPECT_FALSE(Visible("panelUI"));
  EXPECT_EQ(Text("panelEventEnded/txtEndValReward"), "25000");
  Play("tap panelEventEnded/btnClaimEnded");
  ASSERT_TRUE(FramesUntil([this] { return Visible("tabs/rbTLE") && Record().SeasonalClaimable() == 0 &&
                                          engine->world().FindComponent<Events>() != nullptr; }));
  Advance(5);
  EXPECT_EQ(ServiceBalance("GD"), gold + 25000);
  EXPECT_EQ(ServiceBalance("TR"), 0);
  EXPECT_EQ(Record().EventSaved(), EventsType::SEASONAL_EVENT_CHINESE_NEW_YEAR);

  RestartOn("2027-01-21T10:00");
  Play("tap btnEvents\nwait-screen Event\ntap tabs/rbSeasonal");
  EXPECT_FALSE(Visible("panelEventEnded"));
  EXPECT_TRUE(Visible("panelUI/btnPlay"));
  EXPECT_EQ(ServiceBalance("GD"), gold + 25000);
}

// 1 July: no gold rush (10th to 15th) and no season.
TEST_F(EventsTest, ADayWithoutEventsSaysSoOnBothTabs) {
  FirstStartOn("2026-07-01T10:00");
  Play("tap btnEvents\nwait-screen Event");
  EXPECT_TRUE(Visible("txtNoEvent"));
  EXPECT_FALSE(Visible("panelUI"));
  EXPECT_EQ(Text("txtNoEvent"), context->hermes().GetString("EVENT_NO_EVENTS"));
  Play("tap tabs/rbSeasonal");
  EXPECT_TRUE(Visible("txtNoEvent"));
  EXPECT_FALSE(Visible("panelUI"));
  EXPECT_FALSE(Visible("panelEventEnded"));
}

// The screen opens on the tab with an event to show, the gold rush's when both run, and a match
// brings the player back to the tab it was played on.
TEST_F(EventsTest, TheScreenOpensOnTheRunningEventsTabAndComesBackToTheTabPlayed) {
  struct Case {
    const char* now;
    const char* tab;  // opened on
    bool eventShown;
  };
  for (const Case c : {Case{"2027-01-04T10:00", "rbSeasonal", true},  // New Year only
                       Case{"2026-12-12T10:00", "rbTLE", true},       // a gold rush in Christmas
                       Case{"2026-07-01T10:00", "rbTLE", false}}) {   // nothing runs
    SCOPED_TRACE(c.now);
    CleanDevice();
    FirstStartOn(c.now);
    Play("tap btnEvents\nwait-screen Event");
    EXPECT_TRUE(TabOn(c.tab));
    EXPECT_EQ(Visible("panelUI"), c.eventShown);
    EXPECT_EQ(Visible("txtNoEvent"), !c.eventShown);
  }

  // 1 July's player on 12 December again: the season played, then the screen comes back to it.
  RestartOn("2026-12-12T11:00");
  context->events().levelPairSeasonal = 3;
  Play("tap btnEvents\nwait-screen Event\ntap tabs/rbSeasonal\ntap panelUI/btnPlay");
  WinMatch();
  Play("wait-screen Event");
  EXPECT_TRUE(TabOn("rbSeasonal"));
  EXPECT_TRUE(Visible("panelUI/panelSeasonal"));
  EXPECT_EQ(Text("panelUI/txtTittleEvent"), "Christmas Magic");
  // Left through the pause menu, a gold rush comes back to its own tab.
  Play("tap tabs/rbTLE\ntap panelUI/btnPlay\nwait-screen APCampaign\ntap btnPause\ntap btnExit\ntap btnYesExit");
  Play("wait-screen Event");
  EXPECT_TRUE(TabOn("rbTLE"));
  // A visit from Home opens on the gold rush again.
  Play("back\nwait-screen Home\ntap btnEvents\nwait-screen Event");
  EXPECT_TRUE(TabOn("rbTLE"));
  EXPECT_TRUE(Visible("panelUI/panelTLE"));
}

// Online, the events run by the service's date, not the device's: a device clock moved to a
// gold-rush day neither opens the gold rush nor shortens the season, and the other way round.
TEST_F(EventsTest, EventsFollowTheServicesDateWhenTheDeviceClockIsDaysOff) {
  struct Case {
    const char* device;
    const char* service;
    bool goldRush;
    const char* seasonLeft;  // the New Year season ends on 15 January at 00:00
  };
  for (const Case c : {Case{"2027-01-12T10:00", "2027-01-04T09:30", false, "10d 14h left"},
                       Case{"2027-01-04T10:00", "2027-01-12T09:30", true, "2d 14h left"}}) {
    SCOPED_TRACE(c.device);
    CleanDevice();
    SetServiceClock(c.service);
    FirstStart(c.device);
    EXPECT_EQ(context->events().eventTLE.has_value(), c.goldRush);
    ASSERT_TRUE(context->events().eventSeasonal);
    EXPECT_EQ(context->events().eventSeasonal->eventType, EventsType::SEASONAL_EVENT_NEW_YEAR);
    Play("tap btnEvents\nwait-screen Event\ntap tabs/rbTLE");
    EXPECT_EQ(Visible("panelUI/panelTLE"), c.goldRush);
    EXPECT_EQ(Visible("txtNoEvent"), !c.goldRush);
    Play("tap tabs/rbSeasonal");
    EXPECT_EQ(Text("panelUI/txtRemainingEventTime"), c.seasonLeft);
  }
}

// The service's events text is not an events list: nothing runs, and the game goes on to its matches.
TEST_F(EventsTest, AnUnreadableEventsTextRunsNothingAndTheGameGoesOn) {
  const fs::path seed = serverDir + "-seed";
  fs::copy(PAIRLY_TITLE_SEED_DIR, seed, fs::copy_options::recursive);
  std::ofstream(seed / "titledata" / "EventsGame.json") << R"(["10", "15", "a gold rush written as a bare list"])";
  service.reset();
  server::ServerConfig config;
  config.dataDir = serverDir + "-unreadable";  // a database seeded from the copy
  fs::create_directories(config.dataDir);
  config.seedDir = seed.string();
  config.clock = clock;
  config.titleId = vastion::GameSettings::PLAYFAB_ID_GAME;
  config.passwordCost = server::PasswordHashCost::Minimal();
  service = std::make_unique<server::Server>(config);
  const server::Status started = service->Start();
  ASSERT_TRUE(started.ok()) << started.error().message;

  FirstStartOn("2026-12-12T10:00");  // a gold-rush day of Christmas, had the text been readable
  EXPECT_FALSE(context->events().eventTLE);
  EXPECT_FALSE(context->events().eventSeasonal);
  Play("tap btnEvents\nwait-screen Event");
  EXPECT_TRUE(Visible("txtNoEvent"));
  Play("tap tabs/rbSeasonal");
  EXPECT_TRUE(Visible("txtNoEvent"));
  Play("back\nwait-screen Home\ntap btnFreePlay\nwait-screen Freeplay\ntap btnPlay\nwait-screen APCampaign");
  engine.reset();
  service.reset();
  fs::remove_all(seed);
  fs::remove_all(serverDir + "-unreadable");
}

}  // namespace
}  // namespace pairly

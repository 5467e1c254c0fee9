// The campaign screen: one stage of twelve missions at a time, with its locks, paging between
// stages, and the start popup for an open mission.
#include "Scripts/Layouts/Campaign.h"

#include <filesystem>
#include <fstream>

#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/CampaignBestTimes.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/MenuFixture.h"

namespace pairly {
namespace {

class CampaignTest : public MenuFixture {
 protected:
  // A player with `open` missions open, online, on the campaign screen as reached from home.
  // `bestTimes`, when given, is the text of the best-times file the device holds.
  void OpenCampaign(int stages, int open, std::optional<std::string> bestTimes = std::nullopt) {
    SetUpGame({.offline = false, .missions = MissionTable(stages, open)});
    if (bestTimes) context->hestia().SaveCustomData(CampaignBestTimes::FILE_NAME, *bestTimes);
    Open("Home");
    Play("tap btnCampaign\nframes 1");
    ASSERT_EQ(engine->activeScene(), "Campaign");
  }
  static std::string Level(int k) { return "UIlevel" + std::to_string(k + 1); }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int k = 0; k < 12; ++k) captions.push_back(TextOf(Level(k)));
    return captions;
  }
  // For each button: whether its mission is open, shown by the lock it lacks. Every button
  // takes the press, open or not: a locked one says which win opens it.
  std::vector<bool> Pressable() {
    std::vector<bool> open;
    for (int k = 0; k < 12; ++k) {
      EXPECT_TRUE(Component<engine::Button>(Level(k))->interactable) << Level(k);
      open.push_back(!Shown(Level(k) + "/imgLock"));
    }
    return open;
  }
  static std::vector<std::string> Numbers(int first) {
    std::vector<std::string> numbers;
    for (int id = first; id < first + 12; ++id) numbers.push_back(std::to_string(id));
    return numbers;
  }
  static std::vector<bool> FirstOpen(int count) {
    std::vector<bool> open(12, false);
    for (int k = 0; k < count; ++k) open[static_cast<std::size_t>(k)] = true;
    return open;
  }
  // The best time each button shows, "" where it shows none.
  std::vector<std::string> BestTimes() {
    std::vector<std::string> shown;
    for (int k = 0; k < 12; ++k) shown.push_back(Shown(Level(k) + "/txtBest") ? TextOf(Level(k) + "/txtBest") : "");
    return shown;
  }
  static std::vector<std::string> NoBestTimes() { return std::vector<std::string>(12); }
  std::vector<int> Marked() {
    std::vector<int> marked;
    for (int k = 0; k < 12; ++k) {
      if (Shown(Level(k) + "/imgDone")) marked.push_back(k);
    }
    return marked;
  }
  // Plays button `k` of the stage shown from its start popup, as a player does, and wins it
  // after `thinking` seconds; back on this screen afterwards.
  void WinFromTheCampaign(int k, int thinking) {
    context->store().playerEnergies = 5;
    Play("tap " + Level(k) + "\ntap popupStart/btnPlay\nwait-screen APCampaign\nadvance " + std::to_string(thinking));
    const auto* board = engine->world().FindComponent<APCampaign>();
    ASSERT_NE(board, nullptr);
    for (Card* card : board->cards) {
      if (!card->element()->activeSelf() || card->hasPaired) continue;
      for (Card* partner : board->cards) {
        if (partner->nameCard != card->pairNameCard) continue;
        Play("tap " + card->element()->Path() + "\ntap " + partner->element()->Path() + "\nadvance 0.5");
        break;
      }
    }
    Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Campaign\nframes 1");
  }
  std::string StageTitle(int stage) const {
    return context->hermes().GetString("CAMPAIGN_TITLE_STAGE", std::to_string(stage));
  }
};

TEST_F(CampaignTest, OpensOnStageOneWithItsTwelveMissionsAndTheirLocks) {
  OpenCampaign(3, 3);
  EXPECT_EQ(TextOf("txtStage"), StageTitle(1));
  EXPECT_EQ(Captions(), Numbers(1));
  EXPECT_EQ(Pressable(), FirstOpen(3));
  EXPECT_FALSE(Shown("btnLeft"));
  EXPECT_TRUE(Shown("btnRight"));
}

TEST_F(CampaignTest, TheArrowsPageThroughTheStagesAndHideAtTheEnds) {
  OpenCampaign(3, 14);
  Play("tap btnRight");
  EXPECT_EQ(TextOf("txtStage"), StageTitle(2));
  EXPECT_EQ(Captions(), Numbers(13));
  EXPECT_EQ(Pressable(), FirstOpen(2));
  EXPECT_TRUE(Shown("btnLeft"));
  EXPECT_TRUE(Shown("btnRight"));

  Play("tap btnRight");
  EXPECT_EQ(TextOf("txtStage"), StageTitle(3));
  EXPECT_EQ(Captions(), Numbers(25));
  EXPECT_EQ(Pressable(), FirstOpen(0));
  EXPECT_FALSE(Shown("btnRight"));

  Play("tap btnLeft\ntap btnLeft");
  EXPECT_EQ(TextOf("txtStage"), StageTitle(1));
  EXPECT_EQ(Captions(), Numbers(1));
  EXPECT_EQ(Pressable(), FirstOpen(12));
  EXPECT_FALSE(Shown("btnLeft"));
}

TEST_F(CampaignTest, ASingleStageHasNoArrows) {
  OpenCampaign(1, 1);
  EXPECT_FALSE(Shown("btnLeft"));
  EXPECT_FALSE(Shown("btnRight"));
}

TEST_F(CampaignTest, AnOpenMissionOpensTheStartPopupWithItsPairsAndTime) {
  OpenCampaign(2, 3);
  Play("tap UIlevel3");
  ASSERT_TRUE(IsPopupOpen("POPUP_START_MISSION"));
  EXPECT_EQ(TextOf("popupStart/txtPair"), context->hermes().GetString("CAMPAIGN_PAIRS", "4"));
  EXPECT_EQ(TextOf("popupStart/txtTime"), context->hermes().GetString("CAMPAIGN_TIME", "90"));

  Play("tap popupStart/btnClose\ntap UIlevel1");
  ASSERT_TRUE(IsPopupOpen("POPUP_START_MISSION"));
  EXPECT_EQ(TextOf("popupStart/txtPair"), context->hermes().GetString("CAMPAIGN_PAIRS", "2"));
}

TEST_F(CampaignTest, AfterPagingTheFirstButtonStartsStageOnesFirstMissionOnce) {
  OpenCampaign(2, 13);
  context->store().playerEnergies = 5;
  // Paging must not leave a stage's earlier actions on the buttons.
  Play("tap btnRight\ntap btnLeft");
  const int clicks = ClickCount();
  Play("tap UIlevel1");
  ASSERT_TRUE(IsPopupOpen("POPUP_START_MISSION"));
  // One press: the screen's click and the popup's opening click.
  EXPECT_EQ(ClickCount() - clicks, 2);

  Play("tap popupStart/btnPlay");
  const ActionPhaseManager& match = context->actionPhase();
  EXPECT_EQ(match.gameType, EnumsGame::GameType::CAMPAIGN_GAME);
  EXPECT_EQ(match.selectedMission.MissionID(), 1);
  EXPECT_EQ(engine->activeScene(), "Loading");
}

TEST_F(CampaignTest, ALockedMissionOpensNothingAndSaysWhichWinOpensIt) {
  OpenCampaign(1, 3);
  EXPECT_FALSE(Shown("txtLocked"));
  Play("tap UIlevel4");
  EXPECT_FALSE(context->gaia().IsAnyPopupOpen());
  EXPECT_TRUE(Shown("txtLocked"));
  EXPECT_EQ(TextOf("txtLocked"), "Mission 4 is locked: win mission 3 to open it.");
  Advance(4);
  EXPECT_FALSE(Shown("txtLocked"));
  Campaign& screen = *engine->world().FindComponent<Campaign>();
  screen.OnCampaignSelect(screen.dataMissionUI[0][3]);
  EXPECT_FALSE(context->gaia().IsAnyPopupOpen());
}

TEST_F(CampaignTest, WithoutEnergyPlayShowsTheScreensNotEnoughCurrencyPopup) {
  OpenCampaign(1, 1);
  context->store().playerEnergies = 0;
  Play("tap UIlevel1\ntap popupStart/btnPlay");
  EXPECT_TRUE(IsPopupOpen("POPUP_NEC"));
  EXPECT_EQ(TextOf("popupNEC/txtValueMiss"), "1");
  EXPECT_EQ(engine->activeScene(), "Campaign");
}

// A mission is won once the one after it has opened, on the next stage for a stage's last.
TEST_F(CampaignTest, WonMissionsCarryTheirMark) {
  struct Case {
    int open;
    int stage;
    std::vector<int> marked;  // buttons, from 0
  };
  const Case cases[] = {{1, 1, {}}, {4, 1, {0, 1, 2}}, {13, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, {14, 2, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    OpenCampaign(2, c.open);
    for (int stage = 1; stage < c.stage; ++stage) Play("tap btnRight");
    std::vector<int> marked;
    for (int k = 0; k < 12; ++k) {
      if (Shown(Level(k) + "/imgDone")) marked.push_back(k);
    }
    EXPECT_EQ(marked, c.marked);
  }
}

TEST_F(CampaignTest, TheStartPopupNamesTheMissionAndWhatItCosts) {
  OpenCampaign(2, 14);
  Play("tap btnRight\ntap UIlevel2\nwait-popup POPUP_START_MISSION");
  EXPECT_EQ(TextOf("popupStart/txtTitle"), "Mission 14");
  EXPECT_EQ(TextOf("popupStart/txtCost"), "Costs 1 energy");
  EXPECT_EQ(TextOf("popupStart/txtPair"), "Pairs: 15");  // mission 14 deals 2 + 13 pairs
  EXPECT_EQ(TextOf("popupStart/txtTime"), "Time: 90 s");
}

TEST_F(CampaignTest, ShowsTheEnergyAndGoesBackHome) {
  SetUpGame({.offline = false, .missions = MissionTable(1, 1)});
  context->store().playerEnergies = 7;
  Open("Home");
  Play("tap btnCampaign\nframes 1");
  EXPECT_EQ(TextOf("balanceBar/txtEnergy"), "7");
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"Home", "Campaign"}));
  Play("tap btnBack\nframes 1");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Home"});
}

// ---- Best times ------------------------------------------------------------------------------

// A won mission shows its quickest win; one the progress does not count as won shows none,
// even with a time on the device (progress from elsewhere may be behind this device's). The
// very last mission opens nothing when won: its time is what marks it.
TEST_F(CampaignTest, WonMissionsShowTheirBestTime) {
  struct Case {
    const char* name;
    int open;
    std::string file;
    std::vector<int> marked;
    std::vector<std::string> shown;
  };
  std::vector<std::string> someWon = NoBestTimes();
  someWon[0] = "1:05";
  someWon[2] = "0:07";
  std::vector<std::string> lastWon = NoBestTimes();
  lastWon[11] = "0:40";
  const Case cases[] = {
      {"no file", 4, "", {0, 1, 2}, NoBestTimes()},
      {"some won", 4, R"({"1-1":65,"1-3":7,"1-4":30,"1-9":12,"2-2":3})", {0, 1, 2}, someWon},
      {"the last won", 12, R"({"1-12":40})", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, lastWon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenCampaign(1, c.open, c.file.empty() ? std::nullopt : std::optional(c.file));
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_EQ(BestTimes(), c.shown);
  }
}

TEST_F(CampaignTest, TheStartPopupShowsTheBestTimeOfAWonMission) {
  OpenCampaign(1, 4, R"({"1-1":65})");
  Play("tap UIlevel1");
  ASSERT_TRUE(IsPopupOpen("POPUP_START_MISSION"));
  ASSERT_TRUE(Shown("popupStart/txtBest"));
  EXPECT_EQ(TextOf("popupStart/txtBest"), "Best 1:05");

  Play("tap popupStart/btnClose\ntap UIlevel2");
  ASSERT_TRUE(IsPopupOpen("POPUP_START_MISSION"));
  EXPECT_FALSE(Shown("popupStart/txtBest"));
}

// Through the real screens: the start popup, the loading screen, the board, the result and
// back. A slower second win keeps the first time.
TEST_F(CampaignTest, AWinPlayedFromTheCampaignShowsItsTimeBackOnTheCampaign) {
  SetUpGame({.offline = true, .missions = MissionTable(1, 1)});
  Open("Campaign");
  WinFromTheCampaign(0, 20);
  std::vector<std::string> expected = NoBestTimes();
  expected[0] = "0:20";
  EXPECT_EQ(Marked(), std::vector<int>{0});
  EXPECT_EQ(BestTimes(), expected);

  WinFromTheCampaign(0, 40);
  EXPECT_EQ(BestTimes(), expected);
  Play("tap UIlevel1");
  EXPECT_EQ(TextOf("popupStart/txtBest"), "Best 0:20");
}

// A best-times file the device cannot read is set aside, and one that is not a list of best
// times is left alone: either way the campaign shows with the player's progress, and no times.
TEST_F(CampaignTest, ADamagedBestTimesFileLeavesTheCampaignAsItsProgressSays) {
  namespace fs = std::filesystem;
  const std::string name(CampaignBestTimes::FILE_NAME);
  struct Case {
    const char* name;
    bool raw;  // written past the device's file form
    std::string bytes;
    bool setAside;
  };
  const Case cases[] = {{"not a device file", true, std::string("\x01\xFFgarbage\0", 11), true},
                        {"not JSON", false, "{\"1-1\": 6", false},
                        {"odd values", false, R"({"1-1":"soon"})", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dataDir)) fs::remove_all(entry.path());
    SetUpGame({.offline = false, .missions = MissionTable(1, 4)});
    if (c.raw) {
      std::ofstream(dataDir / name, std::ios::binary) << c.bytes;
    } else {
      ASSERT_TRUE(context->hestia().SaveCustomData(name, c.bytes));
    }
    Open("Home");
    Play("tap btnCampaign\nframes 1");
    ASSERT_EQ(engine->activeScene(), "Campaign");
    EXPECT_EQ(Pressable(), FirstOpen(4));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(BestTimes(), NoBestTimes());
    int asideFiles = 0;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
      asideFiles += entry.path().filename().string().starts_with(name + ".unreadable-");
    }
    EXPECT_EQ(asideFiles, c.setAside ? 1 : 0);
    EXPECT_EQ(fs::exists(dataDir / name), !c.setAside);
  }
}

}  // namespace
}  // namespace pairly

// The balance bar online, through the real screens and the real service in this process: the
// tutorial's grant and a campaign match's charge and grant show on the bar as the service
// answered them, with the time to the next energy point once energy is below its cap.
#include <sstream>

#include "Backend/BackendFixture.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameApp.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Screens.h"
#include "Support/DriverCommands.h"

namespace pairly {
namespace {

class BalanceBarOnlineTest : public backendtest::BackendFixture {
 protected:
  void LaunchGame() {
    StartEngine();
    vastion::Pandora::Instance()->serviceUrl = service->baseUrl();
    RegisterScreens(*engine);
    engine->LoadScene("FirstLoading");
    Frames(2);
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    driver->popupOpen = IsPopupOpen;
  }
  void Play(const std::string& commands) { testsupport::PlayCommands(*driver, commands); }
  std::string Text(const std::string& path) const {
    engine::Element* element = engine->world().Find(path);
    auto* text = element != nullptr ? element->GetComponentInChildren<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "<no text at " + path + ">";
  }
  // Turns every pair of the board shown, waiting out the turn-back after each.
  void FindAllPairs() {
    APCampaign& board = *engine->world().FindComponent<APCampaign>();
    const auto dealt = ActionPhaseManager::Instance()->GetCardsObject().size();
    for (std::size_t i = 0; i < dealt; ++i) {
      const int partner = std::stoi(board.cards[i]->pairNameCard.substr(4));
      if (static_cast<std::size_t>(partner) < i) continue;
      Play("tap cards[" + std::to_string(i) + "]\ntap cards[" + std::to_string(partner) + "]\nadvance 0.5");
    }
  }

  std::ostringstream output;
  std::unique_ptr<engine::TerminalDriver> driver;
};

TEST_F(BalanceBarOnlineTest, AGrantAndAChargeShowOnTheBarAsTheServiceAnswered) {
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\ntap popupTutorial/btnPlay");
  FindAllPairs();
  Play("wait-popup POPUP_RESULT");
  EXPECT_EQ(Text("popupResult/objWin/txtValue"), "200");
  EXPECT_EQ(Text("popupResult/objWin/txtStatsWin").rfind("Pairs: 2 / 2   Attempts: 2   Time: 0:0", 0), 0u)
      << Text("popupResult/objWin/txtStatsWin");
  Play("tap btnOKWin\nwait-screen Home\nframes 1");

  const StoreManager& store = *StoreManager::Instance();
  const int gold = store.playerGolds;
  const int energy = store.playerEnergies;
  ASSERT_GE(gold, 200);  // the tutorial's grant is in
  ASSERT_GE(energy, 1);
  EXPECT_TRUE(engine->world().Find("balanceBar")->activeInHierarchy());
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold));
  EXPECT_EQ(Text("balanceBar/txtEnergy"), std::to_string(energy));
  EXPECT_EQ(Text("balanceBar/txtRecharge"), "Full");  // a new player starts at the cap

  // Mission 1 deals two pairs: one energy charged, twenty gold granted.
  Play("tap btnCampaign\nwait-screen Campaign\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
  Play("wait-screen APCampaign");
  FindAllPairs();
  Play("wait-popup POPUP_RESULT");
  EXPECT_EQ(Text("popupResult/objWin/txtValue"), "20");
  Play("tap btnOKWin\nwait-screen Campaign\nframes 1");
  EXPECT_EQ(store.playerGolds, gold + 20);
  EXPECT_EQ(store.playerEnergies, energy - 1);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold + 20));
  EXPECT_EQ(Text("balanceBar/txtEnergy"), std::to_string(energy - 1));
  // The service's clock stands still in this test: it answered a whole recharge period, and
  // the bar counts down from there on the game's own time.
  EXPECT_EQ(store.energySecondsToRecharge, std::optional<std::int32_t>(600));
  EXPECT_EQ(Text("balanceBar/txtRecharge").rfind("+1 in ", 0), 0u) << Text("balanceBar/txtRecharge");
  EXPECT_TRUE(engine->world().Find("UIlevel1/imgDone")->activeInHierarchy());
}

}  // namespace
}  // namespace pairly

// A player without energy presses a campaign mission, online, through the real screens and the
// real service in this process: the not-enough-currency popup says what is missing, its way to
// the shop stays switched off while the game has no shop, and the game goes on.
#include <sstream>

#include "Backend/BackendFixture.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameApp.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Screens.h"
#include "Server/Admin/AdminCommands.h"
#include "Support/DriverCommands.h"

namespace pairly {
namespace {

class NoEnergyTest : public backendtest::BackendFixture {
 protected:
  // Starts the game as `pairly --backend URL` does, on this test's private folder.
  void LaunchGame() {
    driver.reset();
    StartEngine();
    vastion::Pandora::Instance()->serviceUrl = service->baseUrl();
    RegisterScreens(*engine);
    engine->LoadScene("FirstLoading");
    Frames(2);
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    driver->popupOpen = IsPopupOpen;
  }
  void Play(const std::string& commands) { testsupport::PlayCommands(*driver, commands); }

  // A new player agrees, wins the four-card tutorial (its deal is fixed) and comes home.
  void FirstStart() {
    Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\ntap popupTutorial/btnPlay");
    Play("tap cards[0]\ntap cards[3]\nadvance 0.5\ntap cards[1]\ntap cards[2]");
    Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home");
  }
  // What an operator does with `pairly-server admin charge`: the player's energy is all spent.
  void SpendAllEnergy(const std::string& playerId, int energy) {
    server::ServerConfig config;
    config.dataDir = serverDir;
    config.clock = clock;  // the service's clock stands still: no energy comes back meanwhile
    auto admin = server::AdminCommands::Open(config, false);
    ASSERT_TRUE(admin.ok()) << admin.error().message;
    auto charged = admin.value()->ChangeBalance(playerId, "EG", -energy, "spent in another session");
    ASSERT_TRUE(charged.ok()) << charged.error().message;
  }

  engine::Element* Find(const std::string& path) const { return engine->world().Find(path); }
  std::string Text(const std::string& path) const {
    engine::Element* element = Find(path);
    auto* text = element != nullptr ? element->GetComponentInChildren<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "<no text at " + path + ">";
  }

  std::ostringstream output;
  std::unique_ptr<engine::TerminalDriver> driver;
};

TEST_F(NoEnergyTest, AMissionPressedWithoutEnergyShowsWhatIsMissingAndTheGameGoesOn) {
  LaunchGame();
  FirstStart();
  const std::string playerId = vastion::Pandora::Instance()->authenticationPandora->PlayerId();
  SpendAllEnergy(playerId, StoreManager::Instance()->playerEnergies);

  LaunchGame();  // the next start reads the balances again
  Play("wait-screen Home");
  ASSERT_EQ(StoreManager::Instance()->playerEnergies, 0);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_EQ(Text("balanceBar/txtEnergy"), "0");
  Play("tap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay\nwait-popup POPUP_NEC");
  EXPECT_EQ(Text("popupNEC/txtValueMiss"), "1");
  EXPECT_TRUE(Find("popupNEC/imgEG")->activeInHierarchy());

  // The way to the shop is there but switched off: the game has no shop screen yet.
  auto* shop = Find("popupNEC/btnShop")->GetComponent<engine::Button>();
  ASSERT_TRUE(shop->element()->activeInHierarchy());
  EXPECT_FALSE(shop->interactable);
  Play("tap popupNEC/btnShop\nframes 5");
  EXPECT_EQ(engine->activeScene(), "Campaign");
  EXPECT_TRUE(IsPopupOpen("POPUP_NEC"));

  // Still the whole screen: the popup closes, a mission asks again, back leads home.
  Play("tap popupNEC/btnClose\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
  Play("wait-popup POPUP_NEC\nback\nframes 2");
  EXPECT_FALSE(vastion::Gaia::Instance()->IsAnyPopupOpen());
  Play("back\nwait-screen Home");
  EXPECT_EQ(StoreManager::Instance()->playerEnergies, 0);  // no match was started or charged
}

}  // namespace
}  // namespace pairly

// The lasting offline switch of the options screen: switched on, the next start plays offline,
// where home still opens the options; switched off there, the game starts again online, comes
// back to the options saying so, and stays online after a restart.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Toggle.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

class OfflineSettingsOnlineTest : public e2e::OnlineGameTest {
 protected:
  bool Interactable(const char* path) const { return Find(path)->GetComponent<engine::Button>()->interactable; }
  void ExpectOnlineHome() {
    EXPECT_FALSE(context->hestia().IsOffline());
    EXPECT_FALSE(Visible("txtInfoOffline"));
    EXPECT_TRUE(Interactable("btnCampaign"));
    EXPECT_TRUE(context->pandora().isUserLogged);
  }
};

TEST_F(OfflineSettingsOnlineTest, TheOptionsOpenOfflineAndTheirToggleBringsTheGameBackOnline) {
  FirstStart();
  Play("tap btnSettings\nwait-screen Settings\ntap toggleOffline\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Settings");  // switching it on stays here
  EXPECT_TRUE(context->hestia().dataSettings.OfflineMode());

  Restart();  // offline now, from the saved setting
  EXPECT_TRUE(Visible("txtInfoOffline"));
  EXPECT_FALSE(Interactable("btnCampaign"));
  ASSERT_TRUE(Interactable("btnSettings"));
  Play("tap btnSettings\nwait-screen Settings");
  EXPECT_TRUE(Find("toggleOffline")->GetComponent<engine::Toggle>()->isOn());
  EXPECT_FALSE(Find("btnLinkEmail")->GetComponent<engine::Button>()->interactable);  // no service to link to

  // Switched off, the game signs in again and comes back here, saying so; back leads home.
  Play("tap toggleOffline\nwait-screen FirstLoading\nwait-screen Settings");
  EXPECT_TRUE(Visible("txtNotice"));
  EXPECT_EQ(Text("txtNotice"), context->hermes().GetString("SETTINGS_ONLINE_AGAIN"));
  EXPECT_FALSE(Find("toggleOffline")->GetComponent<engine::Toggle>()->isOn());
  EXPECT_TRUE(Find("btnLinkEmail")->GetComponent<engine::Button>()->interactable);
  Play("back\nwait-screen Home");
  ExpectOnlineHome();
  EXPECT_EQ(context->pandora().authenticationPandora->PlayerId(), playerId);

  Restart();
  ExpectOnlineHome();
}

}  // namespace
}  // namespace pairly

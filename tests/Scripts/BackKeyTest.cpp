// The back key on the menus, the same rule everywhere: the popup on top closes when it may,
// otherwise the screen goes back to the one below it, if it allows that.
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/MenuFixture.h"

namespace pairly {
namespace {

class BackKeyTest : public MenuFixture {};

TEST_F(BackKeyTest, BackClosesThePopupOnTopOrGoesToTheScreenBelow) {
  struct Case {
    const char* name;
    std::string reach;      // from Home, with no energy
    std::string popupOpen;  // before back; "" for none
    std::string screenAfter;
    std::string popupAfter = "";  // the root asks whether to quit instead
  };
  const Case cases[] = {
      {"home", "", "", "Home", "POPUP_CONFIRMATION"},
      {"free mode", "tap btnFreePlay\nframes 1", "", "Home"},
      {"campaign", "tap btnCampaign\nframes 1", "", "Home"},
      {"start popup", "tap btnCampaign\nframes 1\ntap UIlevel1", "POPUP_START_MISSION", "Campaign"},
      {"not enough energy", "tap btnCampaign\nframes 1\ntap UIlevel1\ntap popupStart/btnPlay", "POPUP_NEC", "Campaign"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpGame({.offline = false});
    context->store().playerEnergies = 0;
    Open("Home");
    if (!c.reach.empty()) Play(c.reach);
    auto& gaia = context->gaia();
    ASSERT_EQ(gaia.IsAnyPopupOpen() ? gaia.currentPopupID : "", c.popupOpen);

    Play("back\nframes 2");
    EXPECT_EQ(gaia.IsAnyPopupOpen() ? gaia.currentPopupID : "", c.popupAfter);
    EXPECT_EQ(engine->activeScene(), c.screenAfter);
    if (!c.popupOpen.empty()) {
      const std::string element = c.popupOpen == "POPUP_NEC" ? "popupNEC" : "popupStart";
      EXPECT_FALSE(Shown(element));
    }
  }
}

}  // namespace
}  // namespace pairly

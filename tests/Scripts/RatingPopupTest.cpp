// The rating prompt of the home screen: offered once a qualifying campaign mission is complete,
// away for good once the player rates, away for the rest of the run once they close it; back,
// with the page's address, when the device cannot open it. The page is the build's own; a
// build without one never offers rating.
#include <memory>

#include "Engine/App/Application.h"
#include "Engine/App/UrlOpener.h"
#include "Scripts/GameVariables.h"
#include "Scripts/MenuFixture.h"
#include "Scripts/SharedData.h"
#include "Vastion/GameSettings.h"

namespace pairly {
namespace {

class RatingPopupTest : public MenuFixture {
 protected:
  // The first stage open only: missions 10, 25 and 40 are not complete.
  static std::string FourStagesFirstOpen() { return MissionTable(4, 1); }
  // A table without missions 25 and 40: they count as complete.
  static std::string OneStage() { return MissionTable(1, 1); }

  // The game started (again) on this device: the settings as their file holds them, the run's
  // flag reset as first loading resets it.
  void StartAgain(const std::string& missions) {
    const bool rated = started && StoredRated();
    driver.reset();
    StartEngine();
    SetUpGame({.missions = missions, .rated = rated});
    context->shared().Init();
    started = true;
  }
  bool started = false;
  bool RateShown() const { return IsPopupOpen(std::string(GameVariables::POPUP_RATE)); }
  bool StoredRated() {
    vastion::Hestia& hestia = context->hestia();
    hestia.dataSettings.SetRated(!hestia.dataSettings.Rated());  // so that only the file can tell
    hestia.LoadDataSetting();
    return hestia.dataSettings.Rated();
  }
};

TEST_F(RatingPopupTest, NotOfferedBeforeAQualifyingMissionIsComplete) {
  StartAgain(FourStagesFirstOpen());
  Open("Home");
  EXPECT_FALSE(RateShown());
  EXPECT_FALSE(Shown("Home/popupRate"));
}

TEST_F(RatingPopupTest, RatingOpensTheStorePageAndKeepsThePopupAwayForGood) {
  StartAgain(OneStage());
  Open("Home");
  ASSERT_TRUE(RateShown());
  EXPECT_EQ(TextOf("popupRate/txtRate"), Localized("POPUP_RATE_TEXT"));
  EXPECT_EQ(TextOf("popupRate/btnRate/label"), Localized("POPUP_RATE_BUTTON"));
  Play("tap popupRate/btnRate");
  EXPECT_FALSE(RateShown());
  ASSERT_FALSE(engine::Application::openedUrls().empty());
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://www.pairlystudio.com/pairly/rate");
  EXPECT_TRUE(StoredRated());
  Open("Home");
  EXPECT_FALSE(RateShown());
  StartAgain(OneStage());
  Open("Home");
  EXPECT_FALSE(RateShown());
}

TEST_F(RatingPopupTest, AStoreTheDeviceCannotOpenBringsThePopupBackWithItsAddress) {
  StartAgain(OneStage());
  Open("Home");
  ASSERT_TRUE(RateShown());
  EXPECT_FALSE(Shown("popupRate/txtLinkNotOpened"));
  engine->SetUrlOpener(std::make_unique<engine::HeadlessUrlOpener>(false));
  Play("tap popupRate/btnRate\nframes 1");
  ASSERT_TRUE(RateShown());
  EXPECT_FALSE(Shown("popupRate/txtRate"));
  EXPECT_TRUE(Shown("popupRate/txtLinkNotOpened"));
  const std::string store = vastion::GameSettings::RATING_PAGE;
  // This build rates on a web page: the words for a page a browser could not open.
  EXPECT_EQ(TextOf("popupRate/txtLinkNotOpened"), Localized("LINK_NOT_OPENED") + "\n" + store);
  // Rate tries the store again; told once more, the popup stays.
  Play("tap popupRate/btnRate\nframes 1");
  EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{store, store}));
  EXPECT_TRUE(RateShown());
  // Closed, it keeps away until the next start as it always does.
  Play("tap popupRate/btnClose\nframes 2");
  EXPECT_FALSE(RateShown());
  EXPECT_FALSE(StoredRated());
}

TEST_F(RatingPopupTest, ClosingKeepsThePopupAwayUntilTheNextStart) {
  StartAgain(OneStage());
  Open("Home");
  ASSERT_TRUE(RateShown());
  Play("tap popupRate/btnClose");
  EXPECT_FALSE(RateShown());
  EXPECT_TRUE(context->shared().disabledRateTemporary);
  EXPECT_FALSE(StoredRated());
  EXPECT_TRUE(engine::Application::openedUrls().empty());
  Open("Home");
  EXPECT_FALSE(RateShown());
  StartAgain(OneStage());
  Open("Home");
  EXPECT_TRUE(RateShown());
}

TEST_F(RatingPopupTest, ABuildWithoutARatingPageNeverOffersRating) {
  const std::string page = vastion::GameSettings::RATING_PAGE;
  vastion::GameSettings::RATING_PAGE.clear();
  StartAgain(OneStage());
  Open("Home");
  EXPECT_FALSE(RateShown());
  EXPECT_FALSE(Shown("Home/popupRate"));
  vastion::GameSettings::RATING_PAGE = page;
}

}  // namespace
}  // namespace pairly

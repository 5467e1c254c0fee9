#include "Scripts/Layouts/FirstLoading.h"

#include "Support/GameFixture.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

using vastion::Enums::Language;
using vastion::Enums::LoginMethod;

class FirstLoadingTest : public testsupport::GameFixture {
 protected:
  // Looked up on each call instead of being kept, so no pointer is carried across a Relaunch. It
  // is usable only while FirstLoading is in the world, because the callers dereference it
  // unchecked.
  FirstLoading* Screen() { return engine->world().FindComponent<FirstLoading>(); }
  float Progress() { return Screen()->progressBar->value(); }
};

TEST_F(FirstLoadingTest, FirstRunAsksForTheAgreementAndWaits) {
  Launch();
  EXPECT_TRUE(IsPopupOpen("POPUP_AGREEMENT"));
  EXPECT_FLOAT_EQ(Progress(), 0.3f);
  // Time alone must not release the sequence: after a long wait the popup is still open, the flag
  // is unset and no marker has been written.
  Advance(30);
  EXPECT_TRUE(IsPopupOpen("POPUP_AGREEMENT"));
  EXPECT_EQ(engine->activeScene(), "FirstLoading");
  EXPECT_FALSE(Screen()->isUserAgree);
  EXPECT_FALSE(Exists("uafc.cfg"));
}

TEST_F(FirstLoadingTest, FirstRunWritesTheDefaultSettingsAndCredential) {
  Launch();
  ASSERT_TRUE(Exists("lsds.cfg"));
  ASSERT_TRUE(Exists("lscu.cfg"));
  auto& hestia = context->hestia();
  hestia.Init();
  hestia.LoadDataSetting();
  hestia.LoadDataCredential();
  EXPECT_EQ(hestia.dataSettings.Language(), Language::ENGLISH);
  EXPECT_FALSE(hestia.dataSettings.Rated());
  EXPECT_FALSE(hestia.dataSettings.OfflineMode());
  EXPECT_TRUE(hestia.dataSettings.EnablePushNotifications());
  EXPECT_FLOAT_EQ(hestia.dataSettings.VolumeMusic(), 1.0f);
  EXPECT_FLOAT_EQ(hestia.dataSettings.VolumeSFX(), 1.0f);
  EXPECT_EQ(hestia.dataCredential.LoginMethod(), LoginMethod::SKIP_LOGIN);
  EXPECT_EQ(hestia.dataCredential.Email(), "");
  EXPECT_FALSE(hestia.dataCredential.IsLogin());
}

TEST_F(FirstLoadingTest, TheBackKeyNeitherClosesTheAgreementNorLeaves) {
  Launch();
  // The second press matters as much as the first: neither may close the popup or leave the
  // screen.
  Play("back\nback");
  EXPECT_TRUE(IsPopupOpen("POPUP_AGREEMENT"));
  EXPECT_TRUE(engine->world().Find("popupAgreement")->activeSelf());
  EXPECT_EQ(engine->activeScene(), "FirstLoading");
}

TEST_F(FirstLoadingTest, TheAgreementLinksOpenTheLegalPages) {
  Launch();
  Play("tap btnEULA\ntap btnPP\ntap btnTOC");
  EXPECT_EQ(engine->openedUrls(), (std::vector<std::string>{"https://www.pairlystudio.com/tavls-eula-kv",
                                                            "https://www.pairlystudio.com/privacy-policy",
                                                            "https://www.pairlystudio.com/terms-of-services"}));
  EXPECT_TRUE(IsPopupOpen("POPUP_AGREEMENT"));
}

// On a device where no browser opens the page, the popup says so and shows the address.
TEST_F(FirstLoadingTest, ALegalPageNoBrowserOpensIsShownOnThePopupToBeTyped) {
  Launch();
  Play("tap btnPP\nframes 1");
  EXPECT_FALSE(engine->world().Find("txtLinkNotOpened")->activeSelf()) << "opened: nothing to tell";
  engine->SetUrlOpener(std::make_unique<engine::HeadlessUrlOpener>(false));
  Play("tap btnTOC\nframes 1\ntext txtLinkNotOpened");
  EXPECT_EQ(output.str(), context->hermes().GetString("LINK_NOT_OPENED") +
                              "\nhttps://www.pairlystudio.com/terms-of-services\n");
  EXPECT_TRUE(engine->world().Find("txtLinkNotOpened")->activeInHierarchy());
  EXPECT_TRUE(IsPopupOpen("POPUP_AGREEMENT"));
}

TEST_F(FirstLoadingTest, TheAgreementButtonsCarryTheTextsOfTheLanguage) {
  Launch();
  Play("text btnAgree");
  EXPECT_EQ(output.str(), context->hermes().GetString("BTN_AGREE") + "\n");
  EXPECT_FALSE(output.str().empty());
}

TEST_F(FirstLoadingTest, AgreeWritesTheMarkerAndReleasesTheSequence) {
  Launch();
  Play("tap btnAgree");
  EXPECT_TRUE(Exists("uafc.cfg"));
  EXPECT_FALSE(IsPopupOpen("POPUP_AGREEMENT"));
  EXPECT_FALSE(engine->world().Find("FirstLoading/popupAgreement")->activeSelf());
  EXPECT_TRUE(Screen()->isUserAgree);
}

TEST_F(FirstLoadingTest, TheNextStartShowsNoAgreementAndKeepsTheSavedSettings) {
  Launch();
  Play("tap btnAgree");
  auto& hestia = context->hestia();
  hestia.dataSettings.SetLanguage(Language::ITALY);
  hestia.SaveDataSetting();

  Relaunch();
  EXPECT_FALSE(IsPopupOpen("POPUP_AGREEMENT"));
  EXPECT_FALSE(engine->world().Find("FirstLoading/popupAgreement")->activeSelf());
  EXPECT_TRUE(Screen()->isUserAgree);
  EXPECT_EQ(context->hestia().dataSettings.Language(), Language::ITALY);
  EXPECT_EQ(context->hermes().GetString("BTN_AGREE"), "Accetto");
}

TEST_F(FirstLoadingTest, OpeningThePopupPlaysTheButtonSound) {
  Launch();
  // Calling front() on an empty list is undefined, so the test has to stop here if no sound was
  // played.
  ASSERT_FALSE(sound->events().empty());
  // Nothing has been tapped yet, so this click comes from the popup opening during the launch.
  EXPECT_EQ(sound->events().front().kind, engine::AudioEvent::Kind::Play);
  EXPECT_EQ(sound->events().front().clip, "sfx/click");
}

TEST_F(FirstLoadingTest, TheScreenSetsUpNavigationForTheRun) {
  Launch();
  const auto& gaia = context->gaia();
  EXPECT_EQ(gaia.layoutsException, (std::vector<std::string>{"FirstLoading", "Loading", "APCampaign"}));
  EXPECT_EQ(gaia.currentLayout, "");
  EXPECT_TRUE(gaia.popupError);
  EXPECT_FALSE(gaia.IsPopupErrorAppear());
}

}  // namespace
}  // namespace pairly

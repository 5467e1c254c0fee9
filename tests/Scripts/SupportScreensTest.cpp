// The support and about screens on the headless engine: the legal pages they open, a link the
// device cannot open told with its address, how the support e-mail's parts are encoded, and the
// about text with its version and ids.
#include <memory>

#include "Engine/App/Application.h"
#include "Engine/App/UrlOpener.h"
#include "Engine/Ui/ScrollList.h"
#include "Scripts/Layouts/About.h"
#include "Scripts/Layouts/Support.h"
#include "Scripts/MenuFixture.h"
#include "Vastion/GameSettings.h"

namespace pairly {
namespace {

// One row of the table below: name becomes part of the test's name, text goes in, and escaped is
// the exact string expected back.
struct EscapeCase {
  const char* name;
  const char* text;
  const char* escaped;
};

class EscapeURL : public ::testing::TestWithParam<EscapeCase> {};

// Runs once for each row. The work is per byte, not per character: a space (0x20) becomes %20, and
// é, two bytes in UTF-8, becomes %C3%A9.
TEST_P(EscapeURL, EncodesEveryByteButLettersDigitsAndTheUnreserved) {
  EXPECT_EQ(Support::EscapeURLFunction(GetParam().text), GetParam().escaped);
}

// The lambda at the end turns each row's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores. The Utf8ByteByByte row needs this source to be read as
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeURL,
    ::testing::Values(EscapeCase{"LettersAndDigitsStay", "AbcXyz019", "AbcXyz019"},
                      EscapeCase{"SpaceLineFeedPlus", "a b\nc+d", "a%20b%0Ac%2Bd"},
                      EscapeCase{"UnreservedMarksStay", "-._~", "-._~"},
                      EscapeCase{"Brackets", "[TAVL][SUPPORT] ", "%5BTAVL%5D%5BSUPPORT%5D%20"},
                      EscapeCase{"MailAndQueryMarks", "a&b=c?d#e%f:", "a%26b%3Dc%3Fd%23e%25f%3A"},
                      EscapeCase{"Utf8ByteByByte", "é€", "%C3%A9%E2%82%AC"},
                      EscapeCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

class SupportScreensTest : public MenuFixture {
 protected:
  // The order matters: the game is set up on the base fixture, and Home is opened before a test
  // opens its own screen, so that back has Home to return to.
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
    Open("Home");
  }
};

TEST_F(SupportScreensTest, TheLegalPagesOpenOnTheMakersSiteAndBackLeadsWhereTheScreenWasOpenedFrom) {
  Open("Support");
  EXPECT_EQ(TextOf("Support/panel/txtDesc"), Localized("SUPPORT_DESCRIPTION"));
  EXPECT_EQ(TextOf("btnSendEmail/label"), Localized("SUPPORT_SEND_EMAIL"));
  Play("tap btnTOC\ntap btnPP\ntap btnEULA");
  const std::string site = "https://" + vastion::GameSettings::MAKER_WEBSITE;
  // Compares the whole list, so a missing, repeated or reordered page fails as well as a wrong
  // address.
  EXPECT_EQ(engine::Application::openedUrls(),
            (std::vector<std::string>{site + "/terms-of-services", site + "/privacy-policy", site + "/tavls-eula-kv"}));
  // Read before the back step, so nothing that step does can enter the count.
  EXPECT_EQ(ClickCount(), 3);
  Play("back\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Home");
}

// On a device without a browser or a mail program the screen says so, with the address to use
// by hand: a page's address, or for the e-mail the support address alone.
TEST_F(SupportScreensTest, ALinkTheDeviceCannotOpenIsToldWithItsAddress) {
  Open("Support");
  Play("tap btnTOC\nframes 1");
  EXPECT_FALSE(Shown("Support/panel/txtLinkNotOpened")) << "opened: nothing to tell";
  // Swapped in only after the first tap, so the same open screen meets an opener that works and
  // then one that refuses.
  engine->SetUrlOpener(std::make_unique<engine::HeadlessUrlOpener>(false));
  const std::string site = "https://" + vastion::GameSettings::MAKER_WEBSITE;
  const struct {
    const char* button;
    const char* key;
    std::string address;
  } cases[] = {
      {"btnSendEmail", "EMAIL_NOT_OPENED", vastion::GameSettings::SUPPORT_EMAIL},
      {"btnTOC", "LINK_NOT_OPENED", site + "/terms-of-services"},
      {"btnPP", "LINK_NOT_OPENED", site + "/privacy-policy"},
      {"btnEULA", "LINK_NOT_OPENED", site + "/tavls-eula-kv"},
  };
  // Once the message is up, being shown proves little for the next button; the text, which ends in
  // that button's own address, ties it to the tap just made.
  for (const auto& link : cases) {
    Play(std::string("tap ") + link.button + "\nframes 1");
    EXPECT_TRUE(Shown("Support/panel/txtLinkNotOpened")) << link.button;
    EXPECT_EQ(TextOf("Support/panel/txtLinkNotOpened"), Localized(link.key) + "\n" + link.address) << link.button;
  }
  EXPECT_EQ(engine->activeScene(), "Support");
}

TEST_F(SupportScreensTest, WithoutASignInTheEmailAndTheAboutTextCarryAnEmptyPlayerId) {
  Open("Support");
  Play("tap btnSendEmail");
  ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
  const std::string link = engine::Application::openedUrls().front();
  EXPECT_EQ(link.rfind("mailto:" + vastion::GameSettings::SUPPORT_EMAIL + "?subject=%5BTAVL%5D%5BSUPPORT%5D%20&body=", 0), 0u)
      << link;
  EXPECT_NE(link.find("%0APlayer%20ID%20%3A%20%0ASilo%20%3A%20" + vastion::GameSettings::PLAYFAB_ID_GAME), std::string::npos)
      << link;
  Open("About");
  EXPECT_NE(TextOf("aboutContent").find(context->hermes().GetString("ABOUT_PLAYER_ID", "") + "\n"),
            std::string::npos);
}

TEST_F(SupportScreensTest, TheAboutTextShowsTheVersionAndTheTitleIdInItsOrderAndFitsItsScrollArea) {
  Open("About");
  const std::string text = TextOf("aboutContent");
  const vastion::Hermes& hermes = context->hermes();
  const std::string opening = "\n\n" + hermes.GetString("ABOUT_ZEMTORA") + "\n\n" +
                              hermes.GetString("ABOUT_VERSION", engine::Application::version()) + "\n\n\n" +
                              hermes.GetString("ABOUT_SILO", vastion::GameSettings::PLAYFAB_ID_GAME) + "\n";
  EXPECT_EQ(text.substr(0, opening.size()), opening);
  EXPECT_NE(text.find("Version " + engine::Application::version()), std::string::npos);
  const std::string ending = hermes.GetString("ABOUT_WENDRIX_COPYRIGHT_7") + "\n" + hermes.GetString("ABOUT_WENDRIX_COPYRIGHT_8") + "\n\n\n";
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  // Taller than the area: the text starts at its top and scrolls to its end.
  auto* scroll = Component<engine::ScrollList>("About/scroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->MaxOffset(), 0.0f);
  EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
  // Cut at the bottom, it says there is more below, until the end is in sight.
  Frames(1);
  EXPECT_TRUE(Shown("About/txtScrollHint"));
  EXPECT_EQ(TextOf("About/txtScrollHint"), Localized("ABOUT_SCROLL_MORE"));
  scroll->ScrollTo(scroll->MaxOffset());
  Frames(1);
  EXPECT_FALSE(Shown("About/txtScrollHint"));
  scroll->ScrollTo(0);
  Frames(1);
  EXPECT_TRUE(Shown("About/txtScrollHint"));
}

}  // namespace
}  // namespace pairly

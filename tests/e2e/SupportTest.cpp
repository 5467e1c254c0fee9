// The support e-mail and the about text of a signed-in player, online, through the real screens:
// the e-mail the mail program is handed, byte for byte, and the ids the about screen shows.
#include <algorithm>
#include <cctype>

#include "Engine/App/Application.h"
#include "Vastion/GameSettings.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using SupportTest = e2e::OnlineGameTest;

// `text` with its spaces written as %20; fails unless nothing else in it needs encoding.
std::string SpacesEncoded(const std::string& text) {
  std::string encoded;
  for (const char c : text) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) != 0 || c == ' ' || c == '.' || c == '-' || c == '_') << text;
    encoded += c == ' ' ? std::string("%20") : std::string(1, c);
  }
  return encoded;
}

TEST_F(SupportTest, TheSupportEmailCarriesTheDeviceAndTheIdsByteForByte) {
  FirstStart();
  ASSERT_FALSE(playerId.empty());
  // Where the options screen's support button leads.
  context->gaia().OnButtonChangeScene("Support");
  Play("wait-screen Support\ntap btnSendEmail");
  ASSERT_FALSE(engine::Application::openedUrls().empty());
  const engine::DeviceInfo& device = engine::Application::device();
  const std::string id = SpacesEncoded(playerId);
  EXPECT_EQ(engine::Application::openedUrls().back(),
            "mailto:support@pairlystudio.com"
            "?subject=%5BTAVL%5D%5BSUPPORT%5D%20" + id +
            "&body=Enter%20your%20message%20here%2C%20don%27t%20forget%20to%20attach%20any%20supported%20files%20%3A%20"
            "%0A%0A%0A%0A%0A%0A------Don%27t%20Modify%20This%21------"
            "%0AModel%20%3A%20" + SpacesEncoded(device.deviceModel) +
            "%0AOS%20%3A%20" + SpacesEncoded(device.operatingSystem) +
            "%0APlayer%20ID%20%3A%20" + id +
            "%0ASilo%20%3A%20PAIR1"
            "%0A------Don%27t%20Modify%20This%21------");
  Play("back\nwait-screen Home");
}

TEST_F(SupportTest, TheAboutTextShowsTheVersionTheTitleAndThePlayer) {
  FirstStart();
  context->gaia().OnButtonChangeScene("About");
  Play("wait-screen About");
  const std::string text = Text("aboutContent");
  EXPECT_NE(text.find("\n\nVersion " + engine::Application::version() + "\n\n\nTitle ID: " +
                      vastion::GameSettings::PLAYFAB_ID_GAME + "\nPlayer ID: " + playerId + "\n\n\n"),
            std::string::npos)
      << text;
  Play("back\nwait-screen Home");
}

}  // namespace
}  // namespace pairly

#include "Scripts/Layouts/Support.h"

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Engine/Layout/FieldBinder.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/LinkNotOpened.h"

namespace pairly {
namespace {

using vastion::Hermes;

// Explicit ASCII ranges keep the answer independent of the locale; bytes from 0x80 up match none
// of them and get escaped.
bool StaysAsItIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
         c == '~';
}


}  // namespace

void Support::Awake() {
  engine::FieldBinder bind(*element(), "Support");
  btnBack = bind.Get<engine::Button>("btnBack");
  btnSendEmail = bind.Get<engine::Button>("panel/btnSendEmail");
  txtDesc = bind.Get<engine::Text>("panel/txtDesc");
  btnTOC = bind.Get<engine::Button>("panel/links/btnTOC");
  btnPP = bind.Get<engine::Button>("panel/links/btnPP");
  btnEULA = bind.Get<engine::Button>("panel/links/btnEULA");
  txtLinkNotOpened = bind.Get<engine::Text>("panel/txtLinkNotOpened");
  vastion::LinkNotOpened::Listen(*this, [this](const std::string& url) { vastion::LinkNotOpened::Show(Game().hermes(), txtLinkNotOpened, url); });

  Game().hermes().SetLocalized(txtDesc, "SUPPORT_DESCRIPTION");
  Game().hermes().SetLocalizedChild(btnSendEmail, "label", "SUPPORT_SEND_EMAIL");
  Game().hermes().SetLocalizedChild(btnEULA, "label", "BTN_EULA");
  Game().hermes().SetLocalizedChild(btnPP, "label", "BTN_PP");
  Game().hermes().SetLocalizedChild(btnTOC, "label", "BTN_TOC");
  if (engine::Element* title = element()->Find("txtTitle")) Game().hermes().SetLocalized(title->GetComponent<engine::Text>(), "SETTINGS_BTN_SUPPORT");
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  if (btnSendEmail != nullptr) btnSendEmail->onClick.AddListener([this] { EmailUs(); });
  // The links open as a tap asks; the button sound plays with each, as with every button.
  const auto linkTo = [this](engine::Button* button, void (SharedData::*open)() const) {
    if (button == nullptr) return;
    button->onClick.AddListener([this, open] {
      Game().calliope().PlaySFX(0);
      (Game().shared().*open)();
    });
  };
  linkTo(btnEULA, &SharedData::OpenEULA);
  linkTo(btnPP, &SharedData::OpenPrivacyPolicy);
  linkTo(btnTOC, &SharedData::OpenTermsAndCondition);
}

void Support::Start() { AddSceneStack(true); }

void Support::EmailUs() {
  Game().calliope().PlaySFX(0);
  Game().engine().OpenUrl(EmailLink(Game().pandora().SignedInPlayerId()));
}

std::string Support::EmailLink(const std::string& playerId) const {
  const engine::DeviceInfo& device = Game().engine().device();
  const std::string subject = EscapeURLFunction("[TAVL][SUPPORT] " + playerId);
  const std::string body = EscapeURLFunction(
      "Enter your message here, don't forget to attach any supported files : \n\n\n\n\n\n------Don't Modify This!------\n"
      "Model : " + device.deviceModel + "\nOS : " + device.operatingSystem + "\nPlayer ID : " + playerId +
      "\nSilo : " + vastion::GameSettings::PLAYFAB_ID_GAME + "\n------Don't Modify This!------");
  return "mailto:" + vastion::GameSettings::SUPPORT_EMAIL + "?subject=" + subject + "&body=" + body;
}

std::string Support::EscapeURLFunction(const std::string& txt) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string escaped;
  // Three characters per byte is the worst case, so the string never has to grow in the loop.
  escaped.reserve(txt.size() * 3);
  for (const char raw : txt) {
    // Where char is signed, a byte such as 0xC3 would be negative and c >> 4 would index before
    // the table.
    const auto c = static_cast<unsigned char>(raw);
    if (StaysAsItIs(c)) {
      escaped += raw;
      continue;
    }
    escaped += '%';
    // High half first: 0xC3 gives 12 and 3, hence "%C3", and a space, 0x20, gives "%20".
    escaped += Hex[c >> 4];
    escaped += Hex[c & 0x0F];
  }
  return escaped;
}

}  // namespace pairly

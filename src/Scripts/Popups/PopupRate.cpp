#include "Scripts/Popups/PopupRate.h"

#include <utility>

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Utils/LinkNotOpened.h"

namespace pairly {

void PopupRate::Awake() {
  engine::FieldBinder bind(*element(), "PopupRate");
  txtRate = bind.Get<engine::Text>("txtRate");
  btnRate = bind.Get<engine::Button>("btnRate");
  btnClose = bind.Get<engine::Button>("btnClose");
  txtLinkNotOpened = bind.Get<engine::Text>("txtLinkNotOpened");
  Game().hermes().SetLocalized(txtRate, "POPUP_RATE_TEXT");
  Game().hermes().SetLocalizedChild(btnRate, "label", "POPUP_RATE_BUTTON");
  if (btnRate != nullptr) btnRate->onClick.AddListener([this] { OnRate(); });
  if (btnClose != nullptr) btnClose->onClick.AddListener([this] { OnCloseRate(); });
}

void PopupRate::OnRate() {
  Game().calliope().PlaySFX(0);
  vastion::Hestia& hestia = Game().hestia();
  hestia.dataSettings.SetRated(true);
  hestia.SaveDataSetting();
  Game().gaia().ClosePopup();
  if (!std::exchange(m_listening, true)) {
    vastion::LinkNotOpened::Listen(*this, [this](const std::string& url) {
      if (url == RateLink()) ShowLinkNotOpened(url);
    });
  }
  Game().engine().OpenUrl(RateLink());
}

std::string PopupRate::RateLink() { return vastion::GameSettings::RATING_PAGE; }

void PopupRate::ShowLinkNotOpened(const std::string& url) {
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_RATE));
  if (txtRate != nullptr) txtRate->element()->SetActive(false);
  vastion::LinkNotOpened::Show(Game().hermes(), txtLinkNotOpened, url);
}

void PopupRate::OnCloseRate() {
  Game().calliope().PlaySFX(0);
  vastion::Hestia& hestia = Game().hestia();
  hestia.dataSettings.SetRated(false);
  hestia.SaveDataSetting();
  Game().shared().disabledRateTemporary = true;
  Game().gaia().ClosePopup();
}

}  // namespace pairly

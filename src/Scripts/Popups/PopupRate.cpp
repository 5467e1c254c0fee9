#include "Scripts/Popups/PopupRate.h"

#include "Engine/App/Application.h"
#include "Engine/Layout/FieldBinder.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {

void PopupRate::Awake() {
  engine::FieldBinder bind(*element(), "PopupRate");
  txtRate = bind.Get<engine::Text>("txtRate");
  btnRate = bind.Get<engine::Button>("btnRate");
  btnClose = bind.Get<engine::Button>("btnClose");
  vastion::Hermes::SetLocalized(txtRate, "POPUP_RATE_TEXT");
  vastion::Hermes::SetLocalizedChild(btnRate, "label", "POPUP_RATE_BUTTON");
  if (btnRate != nullptr) btnRate->onClick.AddListener([this] { OnRate(); });
  if (btnClose != nullptr) btnClose->onClick.AddListener([this] { OnCloseRate(); });
}

void PopupRate::OnRate() {
  vastion::Calliope::Instance()->PlaySFX(0);
  vastion::Hestia& hestia = *vastion::Hestia::Instance();
  hestia.dataSettings.SetRated(true);
  hestia.SaveDataSetting();
  vastion::Gaia::Instance()->ClosePopup();
  engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}

void PopupRate::OnCloseRate() {
  vastion::Calliope::Instance()->PlaySFX(0);
  vastion::Hestia& hestia = *vastion::Hestia::Instance();
  hestia.dataSettings.SetRated(false);
  hestia.SaveDataSetting();
  SharedData::Instance()->disabledRateTemporary = true;
  vastion::Gaia::Instance()->ClosePopup();
}

}  // namespace pairly

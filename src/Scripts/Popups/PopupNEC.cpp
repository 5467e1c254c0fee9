#include "Scripts/Popups/PopupNEC.h"

#include <optional>
#include <string>
#include <utility>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/SharedData.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using vastion::Enums::Currencies;
using vastion::Gaia;
using vastion::UIHelper;

}  // namespace

void PopupNEC::Awake() {
  engine::FieldBinder bind(*element(), "PopupNEC");
  btnShop = bind.Get<engine::Button>("btnShop");
  btnClose = bind.Get<engine::Button>("btnClose");
  txtMissInfo = bind.Get<engine::Text>("txtMissInfo");
  txtValueMiss = bind.Get<engine::Text>("txtValueMiss");
  txtWhere = bind.Get<engine::Text>("txtWhere");
  imgGD = bind.Get<engine::Image>("imgGD");
  imgFC = bind.Get<engine::Image>("imgFC");
  imgFB = bind.Get<engine::Image>("imgFB");
  imgEG = bind.Get<engine::Image>("imgEG");
  // Bound once here rather than in ShowNEC, so that a screen asking several times still gets
  // one action per press.
  if (btnClose != nullptr) btnClose->onClick.AddListener([this] { Game().gaia().ClosePopup(); });
  // The shop is a screen still to come: until this build has it, the button stays switched off.
  Game().gaia().BindSceneButton(btnShop, "Shop", [this] { OnRedirectPopupNEC(); });
  SetTexts();
}

void PopupNEC::ShowNEC(int valMiss, Currencies cur, bool offerShop) {
  UIHelper::Show(imgGD, cur == Currencies::GD);
  UIHelper::Show(imgEG, cur == Currencies::EG);
  UIHelper::Show(imgFC, cur == Currencies::FC);
  UIHelper::Show(imgFB, cur == Currencies::FB);
  if (txtValueMiss != nullptr) txtValueMiss->text = std::to_string(valMiss);
  m_short = cur;
  // Fragments are not sold in the shop.
  m_offerShop = offerShop && (cur == Currencies::GD || cur == Currencies::EG);
  UIHelper::Show(btnShop, m_offerShop);
  SetTexts();
}

void PopupNEC::OnRedirectPopupNEC() {
  Game().shared().shopCurrency = m_short;
  Game().gaia().ClosePopup();
}

void PopupNEC::ShowEnergyMissingAfterResult(const GameContext& game, PopupNEC* popup) {
  const std::optional<int> missing = std::exchange(game.shared().missingEnergyAfterResult, std::nullopt);
  if (!missing || popup == nullptr) return;
  popup->ShowNEC(*missing, Currencies::EG);
  game.gaia().OpenPopup(std::string(GameVariables::POPUP_NEC));
}

void PopupNEC::SetTexts() {
  const vastion::Hermes& hermes = Game().hermes();
  if (txtMissInfo != nullptr) txtMissInfo->text = hermes.GetString("POPUP_NEC_TITLE");
  if (txtWhere != nullptr) {
    std::string where;
    if (!m_offerShop && m_short == Currencies::GD) where = hermes.GetString("SHOP_GOLD_EMPTY");
    if (!m_offerShop && (m_short == Currencies::FC || m_short == Currencies::FB)) {
      where = hermes.GetString("POPUP_NEC_WHERE_FRAGMENTS");
    }
    txtWhere->text = where;
    UIHelper::Show(txtWhere, !where.empty());
  }
  if (btnShop == nullptr) return;
  if (auto* label = btnShop->element()->GetComponentInChildren<engine::Text>()) {
    label->text = hermes.GetString("POPUP_NEC_REDIRECT_SHOP");
  }
}

}  // namespace pairly

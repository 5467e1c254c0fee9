#include "Scripts/Popups/PopupInfoEvent.h"

#include "Engine/Layout/FieldBinder.h"
#include <string>

#include "Scripts/GameVariables.h"
#include "Scripts/Managers/EventsManager.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"

namespace pairly {
namespace {

// Without a path the whole element is switched off and its old path stays, unseen. The next call
// with a path switches it on again and replaces that path.
void ShowPicture(engine::Image* image, const std::optional<std::string>& path) {
  if (image == nullptr) return;
  image->element()->SetActive(path.has_value());
  if (path) image->path = *path;
}

}  // namespace

void PopupInfoEvent::Awake() {
  engine::FieldBinder bind(*element(), "PopupInfoEvent");
  panelReward = bind.Find("panelReward");
  panelInfo = bind.Find("panelInfo");
  txtRewardInfo = bind.Get<engine::Text>("panelReward/txtRewardInfo");
  imageBG = bind.Get<engine::Image>("panelReward/rewards/imageBG");
  imageBC = bind.Get<engine::Image>("panelReward/rewards/imageBC");
  txtGoldReward = bind.Get<engine::Text>("panelReward/rewards/goldReward/txtGoldReward");
  // The reward choice offers this gold beside the two items: the popup shows all three.
  if (txtGoldReward != nullptr) txtGoldReward->text = std::to_string(GameVariables::OPTIONAL_REWARD);
  txtHelpInfo = bind.Get<engine::Text>("panelInfo/txtHelpInfo");
  txtHelp1 = bind.Get<engine::Text>("panelInfo/steps/txtHelp1");
  txtHelp2 = bind.Get<engine::Text>("panelInfo/steps/txtHelp2");
  txtHelp3 = bind.Get<engine::Text>("panelInfo/steps/txtHelp3");
  txtHelp4 = bind.Get<engine::Text>("panelInfo/steps/txtHelp4");
  btnClose = bind.Get<engine::Button>("btnClose");
  Game().hermes().SetLocalized(txtRewardInfo, "POPUP_INFO_REWARDS");
  Game().hermes().SetLocalized(txtHelpInfo, "POPUP_INFO_HELP");
  Game().hermes().SetLocalized(txtHelp1, "POPUP_INFO_HELP_1");
  Game().hermes().SetLocalized(txtHelp2, "POPUP_INFO_HELP_2");
  Game().hermes().SetLocalized(txtHelp3, "POPUP_INFO_HELP_3");
  Game().hermes().SetLocalized(txtHelp4, "POPUP_INFO_HELP_4");
  if (btnClose != nullptr) btnClose->onClick.AddListener([this] { Game().gaia().ClosePopup(); });
}

// Both panels are set, not just the wanted one, because the popup keeps the state of its last use
// and may still show the rewards.
void PopupInfoEvent::ShowInfoHelp() {
  if (panelInfo != nullptr) panelInfo->SetActive(true);
  if (panelReward != nullptr) panelReward->SetActive(false);
}

void PopupInfoEvent::ShowRewardsInfo(const vastion::EventObject& event) {
  if (panelReward != nullptr) panelReward->SetActive(true);
  if (panelInfo != nullptr) panelInfo->SetActive(false);
  EventsManager& events = Game().events();
  ShowPicture(imageBC, events.GetBCRewardEvent(event.eventType));
  ShowPicture(imageBG, events.GetBGRewardEvent(event.eventType));
}

}  // namespace pairly

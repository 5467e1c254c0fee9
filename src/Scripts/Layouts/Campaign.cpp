#include "Scripts/Layouts/Campaign.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"

namespace pairly {
namespace {

using vastion::Gaia;

// Lets a layout without one of the arrows still work.
void SetActive(engine::Button* button, bool active) {
  if (button != nullptr) button->element()->SetActive(active);
}

// Long enough to read the sentence.
constexpr double LockedNoticeSeconds = 3;

engine::Task HideAfter(engine::Text* text, double seconds) {
  co_await engine::WaitSeconds{seconds};
  if (text != nullptr) text->element()->SetActive(false);
}

}  // namespace

void Campaign::Awake() {
  engine::FieldBinder bind(*element(), "Campaign");
  popupStart = bind.Get<PopupStart>("popupStart");
  popupNEC = bind.Get<PopupNEC>("popupNEC");
  btnBack = bind.Get<engine::Button>("btnBack");
  btnLeft = bind.Get<engine::Button>("btnLeft");
  btnRight = bind.Get<engine::Button>("btnRight");
  txtStage = bind.Get<engine::Text>("txtStage");
  txtEnergy = bind.Get<engine::Text>("balanceBar/txtEnergy");
  txtLocked = bind.Get<engine::Text>("txtLocked");
  if (txtLocked != nullptr) txtLocked->element()->SetActive(false);
  for (int k = 0; k < MissionsPerStage; ++k) {
    // The mission grid of the layout arranges them.
    const std::string name = "levels/UIlevel" + std::to_string(k + 1);
    UIlevel[k] = bind.Get<LevelUI>(name);
    // Bound once: a press asks for the mission of the stage shown at that moment, so paging
    // never stacks up actions on a button.
    if (auto* button = bind.Get<engine::Button>(name)) button->onClick.AddListener([this, k] { OnLevelPressed(k); });
  }

  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  if (btnLeft != nullptr) btnLeft->onClick.AddListener([this] { OnArrowButton(true); });
  if (btnRight != nullptr) btnRight->onClick.AddListener([this] { OnArrowButton(false); });
  dataMissionUI = Game().missions().dataMissionUI;
  currentStage = 1;
}

void Campaign::Start() {
  AddSceneStack(true);
  Gaia& gaia = Game().gaia();
  gaia.AddPopup(std::string(GameVariables::POPUP_START_MISSION), popupStart);
  gaia.AddPopup(std::string(GameVariables::POPUP_NEC), popupNEC);
  if (txtEnergy != nullptr) txtEnergy->text = std::to_string(Game().store().playerEnergies);
  SetDataCampaign();
  PopupNEC::ShowEnergyMissingAfterResult(Game(), popupNEC);
}

void Campaign::SetDataCampaign() {
  m_bestTimes = CampaignBestTimes::Load(Game().hestia());
  const std::vector<Mission>* missions = ShownStage();
  for (int k = 0; k < MissionsPerStage; ++k) {
    LevelUI* level = UIlevel[k];
    if (level == nullptr) continue;
    // A stage of fewer than twelve missions is a content fault; its empty places stay hidden
    // rather than showing a mission that is not there.
    const bool present = missions != nullptr && static_cast<std::size_t>(k) < missions->size();
    level->element()->SetActive(present);
    if (!present) continue;
    const Mission& mission = (*missions)[static_cast<std::size_t>(k)];
    level->SetDataUI(mission);
    const bool finished = IsFinished(k);
    level->SetFinished(finished);
    level->SetBestTime(finished ? m_bestTimes.Of(mission) : std::nullopt);
  }
  HandleArrowButtons();
}

void Campaign::OnCampaignSelect(const Mission& mission) {
  if (mission.IsLocked()) {
    ShowLocked(mission);
    return;
  }
  Game().calliope().PlaySFX(0);
  popupStart->SetMission(mission, popupNEC->element());
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_START_MISSION));
}

void Campaign::ShowLocked(const Mission& mission) {
  if (txtLocked == nullptr) return;
  // The mission before it in the player's order is the one whose win opens it.
  std::optional<std::int32_t> before;
  for (const auto& stage : dataMissionUI) {
    for (const Mission& candidate : stage) {
      if (candidate.MissionID() == mission.MissionID()) {
        if (!before) return;
        txtLocked->text = Game().hermes().GetString("CAMPAIGN_LOCKED_MISSION", std::to_string(mission.MissionID()),
                                                                 std::to_string(*before));
        txtLocked->element()->SetActive(true);
        Game().calliope().PlaySFX(0);
        StopCoroutine(m_lockedNotice);
        m_lockedNotice = StartCoroutine(HideAfter(txtLocked, LockedNoticeSeconds));
        return;
      }
      before = candidate.MissionID();
    }
  }
}

void Campaign::OnArrowButton(bool isLeft) {
  const auto stages = static_cast<std::int32_t>(std::max<std::size_t>(dataMissionUI.size(), 1));
  currentStage = std::clamp(currentStage + (isLeft ? -1 : 1), 1, stages);
  Game().calliope().PlaySFX(0);
  SetDataCampaign();
}

void Campaign::HandleArrowButtons() {
  if (txtStage != nullptr) {
    txtStage->text = Game().hermes().GetString("CAMPAIGN_TITLE_STAGE", std::to_string(currentStage));
  }
  SetActive(btnLeft, currentStage != 1);
  SetActive(btnRight, static_cast<std::size_t>(currentStage) < dataMissionUI.size());
}

const std::vector<Mission>* Campaign::ShownStage() const {
  // A stage of 0 would wrap to a huge index here; the tests below turn it away. The pointer
  // returned leads into dataMissionUI and holds only while that vector is unchanged.
  const auto index = static_cast<std::size_t>(currentStage - 1);
  return currentStage >= 1 && index < dataMissionUI.size() ? &dataMissionUI[index] : nullptr;
}

// Reads a win from the lock of the mission that follows. For index 3 that is index 4 of the same
// stage; for index 11 of a full stage it is the first mission of the next stage that has any.
bool Campaign::IsFinished(int index) const {
  const auto stage = static_cast<std::size_t>(currentStage - 1);
  const std::vector<Mission>* missions = ShownStage();
  const auto k = static_cast<std::size_t>(index);
  if (missions == nullptr || k >= missions->size() || (*missions)[k].IsLocked()) return false;
  if (k + 1 < missions->size()) return !(*missions)[k + 1].IsLocked();
  // Empty stages are passed over, as they have no mission whose lock could tell.
  for (std::size_t later = stage + 1; later < dataMissionUI.size(); ++later) {
    if (!dataMissionUI[later].empty()) return !dataMissionUI[later].front().IsLocked();
  }
  // The very last mission opens nothing when won: the time its win left is the only sign.
  return m_bestTimes.Of((*missions)[k]).has_value();
}

void Campaign::OnLevelPressed(int index) {
  const std::vector<Mission>* missions = ShownStage();
  // The button's index is fixed but the stage is not, so it is checked against the stage shown
  // now.
  if (missions == nullptr || static_cast<std::size_t>(index) >= missions->size()) return;
  OnCampaignSelect((*missions)[static_cast<std::size_t>(index)]);
}

}  // namespace pairly

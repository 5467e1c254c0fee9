#pragma once
// The events screen: this month's gold rush and this season's event on two tabs, their matches,
// the way to the reward choice once a season's target is reached, and the fallback gold of a
// season that ended while its reward was waiting.
#include <optional>

#include "Engine/Tasks/Task.h"
#include "Engine/Time/DateTime.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Popups/PopupInfoEvent.h"
#include "Scripts/Popups/PopupNEC.h"
#include "Vastion/Gaia/Base/LayoutBase.h"
#include "Vastion/Pandora/Base/EventObject.h"

namespace pairly {

class Events : public GameScreen {
 public:
  PopupInfoEvent* popupInfo = nullptr;
  PopupNEC* popupNEC = nullptr;
  engine::Element* panelTLE = nullptr;
  engine::Element* panelSeasonal = nullptr;
  engine::Element* panelUI = nullptr;
  engine::Element* panelEventEnded = nullptr;
  engine::Button* btnBack = nullptr;
  engine::Button* btnPlay = nullptr;
  engine::Button* btnClaim = nullptr;
  engine::Button* btnClaimEnded = nullptr;
  engine::Text* txtEnergy = nullptr;
  engine::Text* txtTittleEvent = nullptr;
  engine::Text* txtDescEvent = nullptr;
  engine::Text* txtRemainingEventTime = nullptr;
  engine::Text* txtNoEvent = nullptr;
  engine::Text* txtEndTittle = nullptr;
  engine::Text* txtEndDesc = nullptr;
  engine::Text* txtEndValReward = nullptr;
  engine::Text* txtWasClaimed = nullptr;
  engine::Toggle* rbSeasonal = nullptr;
  engine::Toggle* rbTLE = nullptr;
  engine::Image* imgEvent = nullptr;
  engine::Text* txtLevelTLE = nullptr;
  engine::Text* txtLevelTLEVal = nullptr;
  engine::Text* txtRewardTLE = nullptr;
  engine::Text* txtRewardTLEVal = nullptr;
  engine::Text* txtCapsSeasonal = nullptr;
  engine::Text* txtCapsSeasonalVal = nullptr;
  engine::Text* txtPlayerTrophies = nullptr;
  engine::Button* btnInfo = nullptr;
  engine::Button* btnRewards = nullptr;
  std::optional<vastion::EventObject> selectedEvent;

  void Awake() override;
  void Start() override;

  void UpdateUI(EnumsGame::GameType gameType);
  void SetDataTLE();
  void SetDataSeasonal();
  void OnButtonPlay();
  engine::Task OnButtonClaimEnded();
  void OnPopupInfo();
  void OnPopupRewards();

  // The localized remaining time from now to `end`: days and hours, or, under a day, hours and
  // minutes.
  static std::string RemainingText(const vastion::Hermes& hermes, engine::DateTime end, engine::DateTime now);
  // The localized difficulty of a gold rush of `pairs` pairs.
  static std::string DifficultyText(const vastion::Hermes& hermes, int pairs);

 private:
  std::string Localized(const std::string& key) const;
  void BindFields();
  void SetTexts();
  // Back from a match, the tab it was played on; otherwise the tab with something to show, the
  // gold rush's when both have.
  EnumsGame::GameType OpeningTab();
  void ShowSelectedEvent();
  void ShowSeasonState();
};

}  // namespace pairly

#pragma once
// The main menu and the root of the navigation stack: campaign, free mode, events, shop,
// profile, settings, daily rewards and the daily challenge (marked while today's is not played).
// Offline, the buttons that need the backend are locked.
// In a season it wears the season's background and decorations, placed clear of every control;
// a daily reward waiting to be claimed shows on its button; the balance opens the shop; the
// back key asks whether to quit the game.
#include <array>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/LayoutBase.h"
#include "Vastion/Gaia/BackKeyStack.h"
#include "Scripts/Popups/PopupConfirmation.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class Home : public GameScreen {
 public:
  vastion::PopupBase* popupRate = nullptr;
  engine::Image* background = nullptr;
  engine::Button* btnCampaign = nullptr;
  engine::Button* btnFreePlay = nullptr;
  engine::Button* btnEvents = nullptr;
  engine::Button* btnShop = nullptr;
  engine::Button* btnProfile = nullptr;
  engine::Button* btnSettings = nullptr;
  engine::Button* btnDailyRewards = nullptr;
  engine::Button* btnDailyChallenge = nullptr;
  engine::Image* imgDailyChallengeMark = nullptr;
  engine::Text* txtInfoOffline = nullptr;
  engine::Button* btnBalance = nullptr;
  engine::Element* badgeDailyRewards = nullptr;
  PopupConfirmation* popupQuit = nullptr;
  std::array<engine::Image*, 6> decorations{};

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetLabel(engine::Button* button, const char* labelKey) const;
  void ApplyOfflineMode(bool offline);
  // The running season's picture instead of the layout's own background.
  void ShowSeasonBackground();
  void ShowDailyRewardWaiting();
  void AskToQuit();
  // The back key when no popup takes it: back a screen if there is one, else the quit question.
  bool OnBackKey();
  // Today's daily challenge not yet played: its button carries a mark.
  void ShowDailyChallengeMark();
  bool IsRatingDue() const;
  bool m_online = false;
  vastion::BackKeyStack::Token m_backKey;
};

}  // namespace pairly

#pragma once
// The reward of a rewarded advert watched to its end: the gold it pays, and the claim that
// grants it through the service.
#include <functional>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupAdsReward : public GamePopup {
 public:
  engine::Button* btnClaim = nullptr;
  engine::Text* txtInfo = nullptr;
  engine::Text* txtValue = nullptr;
  // Run once a claim has completed; may be empty.
  std::function<void()> OnClaimCB;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  // Starts OnClaimTask.
  void OnClaim();
  engine::Task OnClaimTask();

 private:
  // One claim at a time: a second press while the grant runs would pay twice.
  bool m_claiming = false;
};

}  // namespace pairly

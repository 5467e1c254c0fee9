#pragma once
// Asks the player to rate the game in the platform's store. Rating keeps it away for good;
// closing it keeps it away until the game starts again. A store the device could not open
// brings it back, telling so with the address.
#include <string>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupRate : public GamePopup {
 public:
  engine::Text* txtRate = nullptr;
  engine::Button* btnRate = nullptr;
  engine::Button* btnClose = nullptr;
  // In the place of txtRate once the store could not be opened.
  engine::Text* txtLinkNotOpened = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  void OnRate();
  void OnCloseRate();
  // This build's rating page (a setting); empty in a build that has none.
  static std::string RateLink();

 private:
  void ShowLinkNotOpened(const std::string& url);
  bool m_listening = false;
};

}  // namespace pairly

#pragma once
// Asks for the player's agreement to the legal terms on a device's first run. The back key
// cannot close it. A legal page that no browser could open is told on the popup, with its
// address to type.
#include <string>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupAggrement : public GamePopup {
 public:
  engine::Button* btnAgree = nullptr;
  engine::Button* btnEULA = nullptr;
  engine::Button* btnPP = nullptr;
  engine::Button* btnTOC = nullptr;
  engine::Text* txtLinkNotOpened = nullptr;

  void Awake() override;
  void OpenPopup() override;
  void ClosePopup() override {}
  void ShowLinkNotOpened(const std::string& url);

 private:
  void Label(engine::Button* button, const char* key) const;
};

}  // namespace pairly

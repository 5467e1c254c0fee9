#pragma once
// The support screen: the legal pages, and a support e-mail composed in the device's mail
// program with what the support staff need to find the player (device, system, ids). A link the
// device could not open is told on the screen, with the address to use by hand.
#include <string>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Support : public GameScreen {
 public:
  engine::Button* btnBack = nullptr;
  engine::Button* btnSendEmail = nullptr;
  engine::Text* txtDesc = nullptr;
  engine::Button* btnTOC = nullptr;
  engine::Button* btnPP = nullptr;
  engine::Button* btnEULA = nullptr;
  // Hidden until a link could not be opened.
  engine::Text* txtLinkNotOpened = nullptr;

  void Awake() override;
  void Start() override;

  void EmailUs();
  // The "mailto:" address EmailUs opens, for `playerId`.
  std::string EmailLink(const std::string& playerId) const;
  // `txt` percent-encoded for a URL, byte by byte of its UTF-8: letters, digits and "-._~"
  // stay, every other byte becomes %XX.
  static std::string EscapeURLFunction(const std::string& txt);
};

}  // namespace pairly

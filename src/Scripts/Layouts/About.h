#pragma once
// The about screen: one scrolling text with the version, the backend title id, the player id
// and the credits.
#include <string>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class About : public GameScreen {
 public:
  engine::Button* btnBack = nullptr;
  engine::Text* aboutContent = nullptr;
  // Under the text while more of it lies below the scroll area.
  engine::Text* txtScrollHint = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  void FillTextContent();
  // The whole text, in the current language, for `playerId`.
  std::string ContentText(const std::string& playerId) const;

 private:
  // Makes the text's box as tall as its lines need, so that the scroll area starts at its top
  // and scrolls to its end.
  void FitHeight();
  engine::ScrollList* m_scroll = nullptr;
};

}  // namespace pairly

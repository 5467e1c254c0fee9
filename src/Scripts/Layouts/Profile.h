#pragma once
// The player's profile: the gold, both kinds of fragments and the energy, the card back and
// the match background in use, the ways to the cosmetics store for each, and to the achievements — the
// game's own screen and the game-services overview.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/DataPlayerBase.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Profile : public GameScreen {
 public:
  // How long the note that the game-services overview cannot be shown stays up.
  static constexpr double NoticeSeconds = 3.0;

  engine::Button* btnBack = nullptr;
  engine::Button* btnChangeBC = nullptr;
  engine::Button* btnChangeBG = nullptr;
  engine::Button* btnAchievements = nullptr;
  engine::Button* btnGoogleAchievements = nullptr;
  engine::Image* imgBC = nullptr;
  engine::Image* imgBG = nullptr;
  engine::Text* txtGold = nullptr;
  engine::Text* txtFragCard = nullptr;
  engine::Text* txtFragBackground = nullptr;
  // The two fragment counters look alike but for their icons: each says what it counts.
  engine::Text* txtFragCardLabel = nullptr;
  engine::Text* txtFragBackgroundLabel = nullptr;
  engine::Text* txtEnergy = nullptr;
  engine::Text* txtBC = nullptr;
  engine::Text* txtBG = nullptr;
  // Says that the game-services overview is not available when the platform cannot show it.
  engine::Text* txtNotice = nullptr;
  DataPlayerBase dataPlayer;

  void Awake() override;
  void Start() override;

  void OnChangeButton(bool isBC);
  void OnGoogleAchievements();

 private:
  void BindFields();
  void SetTexts();
  void ShowNotice();
  engine::TaskHandle m_notice;
};

}  // namespace pairly

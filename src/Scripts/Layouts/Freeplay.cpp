#include "Scripts/Layouts/Freeplay.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Engine/Ui/Image.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"

namespace pairly {
namespace {

using EnumsGame::LevelFreeMode;

struct FreeModeLevel {
  LevelFreeMode level;
  int pairs;
  const char* descriptionKey;
  const char* labelKey;
};

// A further size needs a row here and a case in ToggleOf; without the case its toggle comes back
// null and gets no listener.
constexpr FreeModeLevel Levels[] = {
    {LevelFreeMode::FREE_MODE_EASY, 5, "FREE_MODE_EASY_INFO", "FREE_MODE_EASY"},
    {LevelFreeMode::FREE_MODE_MEDIUM, 10, "FREE_MODE_NORMAL_INFO", "FREE_MODE_NORMAL"},
    {LevelFreeMode::FREE_MODE_HARD, 20, "FREE_MODE_HARD_INFO", "FREE_MODE_HARD"},
};

const FreeModeLevel* Find(LevelFreeMode level) {
  for (const auto& entry : Levels) {
    if (entry.level == level) return &entry;
  }
  return nullptr;
}

// Gives null when the control is unbound, has no such child, or the child holds no text.
engine::Text* Caption(const engine::Component* control, const char* child) {
  if (control == nullptr) return nullptr;
  engine::Element* label = control->element()->Find(child);
  return label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void Freeplay::Awake() {
  engine::FieldBinder bind(*element(), "Freeplay");
  btnBack = bind.Get<engine::Button>("btnBack");
  btnPlay = bind.Get<engine::Button>("btnPlay");
  txtDescription = bind.Get<engine::Text>("txtDescription");
  // The three sizes stand in a row the layout arranges.
  rbEasy = bind.Get<engine::Toggle>("sizes/rbEasy");
  rbMedium = bind.Get<engine::Toggle>("sizes/rbMedium");
  rbHard = bind.Get<engine::Toggle>("sizes/rbHard");
  // Each size shows its caption in a child named "Label".
  for (const char* label : {"sizes/rbEasy/Label", "sizes/rbMedium/Label", "sizes/rbHard/Label"}) bind.Get<engine::Text>(label);

  // The screen's title follows the interface language like the home button that leads here.
  if (engine::Element* title = element()->Find("txtTitle")) Game().hermes().SetLocalized(title->GetComponent<engine::Text>(), "HOME_BTN_FREE_MODE");
  Game().hermes().SetLocalized(Caption(btnPlay, "label"), "FREE_MODE_BTN_PLAY");
  for (const auto& entry : Levels) {
    engine::Toggle* toggle = ToggleOf(entry.level);
    Game().hermes().SetLocalized(Caption(toggle, "Label"), entry.labelKey);
    if (toggle != nullptr) toggle->onValueChanged.AddListener([this, level = entry.level](bool) { UpdateUILevel(level); });
  }
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  if (btnPlay != nullptr) btnPlay->onClick.AddListener([this] { OnPlayBtn(); });
  ShowSelectedBackCard();
}

void Freeplay::ShowSelectedBackCard() {
  // The pictures of the sizes show the cards the board will deal, with the back in use.
  const auto back = ActionPhaseManager::GetBackCard(Game().save().playerData.BackCard());
  if (!back) return;
  for (const auto& entry : Levels) {
    engine::Toggle* toggle = ToggleOf(entry.level);
    engine::Element* picture = toggle != nullptr ? toggle->element()->Find("picture") : nullptr;
    if (picture == nullptr) continue;
    for (const auto& tile : picture->children()) {
      if (auto* image = tile->GetComponent<engine::Image>()) image->path = *back;
    }
  }
}

void Freeplay::Start() {
  AddSceneStack(true);
  // Gives Play a valid choice before any tap: Easy, 5 pairs.
  UpdateUILevel(LevelFreeMode::FREE_MODE_EASY);
}

void Freeplay::UpdateUILevel(LevelFreeMode level) {
  // Without notifying: the toggles' own change actions would call back in here.
  for (const auto& entry : Levels) {
    if (engine::Toggle* toggle = ToggleOf(entry.level)) toggle->SetIsOnWithoutNotify(entry.level == level);
  }
  selectedLevel = level;
  const FreeModeLevel* chosen = Find(level);
  if (chosen == nullptr) return;
  Game().hermes().SetLocalized(txtDescription, chosen->descriptionKey);
  mission.SetLevelPair(chosen->pairs);
}

void Freeplay::OnPlayBtn() {
  Game().shared().loadingType = EnumsGame::LoadingType::LOADING_TO_ACTION_PHASE;
  ActionPhaseManager& match = Game().actionPhase();
  match.gameType = EnumsGame::GameType::FREE_MODE_GAME;
  match.selectedMission = mission;
  Game().calliope().PlaySFX(0);
  Game().gaia().OnButtonChangeScene("Loading");
}

engine::Toggle* Freeplay::ToggleOf(LevelFreeMode level) const {
  switch (level) {
    case LevelFreeMode::FREE_MODE_EASY: return rbEasy;
    case LevelFreeMode::FREE_MODE_MEDIUM: return rbMedium;
    case LevelFreeMode::FREE_MODE_HARD: return rbHard;
  }
  return nullptr;
}

}  // namespace pairly

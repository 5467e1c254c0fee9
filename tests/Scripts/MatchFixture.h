#pragma once
// The match on the headless engine: the game's screens registered, the managers a board needs
// set up as first loading leaves them (English texts, default settings, the default card back
// and background), a count of the screens shown, and the terminal driver to tap with. Virtual
// time and the fixture's seeded generator make every deal repeatable.
#include <memory>
#include <sstream>
#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Resources/Resources.h"
#include "Scripts/GameApp.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Screens.h"
#include "Support/GameEngineFixture.h"
#include "Support/DriverCommands.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly::testing {

using EnumsGame::GameType;

class MatchFixture : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    RegisterScreens(*engine, *context);
    // The game's own screens only: a screen the game lacks must stay out of reach in tests too.
    engine->onSceneLoaded.AddListener([this](const std::string& name) { ++loads[name]; });
    vastion::Hermes& hermes = context->hermes();
    hermes.Init({*engine::Resources::LoadText("strings/bundlestring_en")});
    hermes.SetLanguage(vastion::Enums::Language::ENGLISH);
    vastion::Hestia& hestia = context->hestia();
    hestia.Init();
    hestia.SetDefaultSettingsValues();
    hestia.dataSettings.SetOfflineMode(true);
    gaia = &context->gaia();
    gaia->Init();
    gaia->SetLayoutsException({"FirstLoading", "Loading", "APCampaign"});
    context->save().playerData.SetBackCard(EnumsGame::BackCardImage::BC_DEFAULT);
    context->save().playerData.SetBackgroundAP(EnumsGame::BackgroundAPImage::BG_DEFAULT);
    InitSound();
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    driver->popupOpen = PopupOpenCheck(*context);
  }

  ActionPhaseManager& Match() { return context->actionPhase(); }

  static Mission MissionOf(int pairs, float time = 0) {
    Mission mission;
    mission.SetLevelPair(pairs);
    mission.SetTimeComplete(time);
    return mission;
  }

  // Deals as the loading screen does and shows the board as it does: loaded in the
  // background, so navigation's current screen is still "Loading".
  // A seasonal match deals `seasonalPairs` (the events manager's count) instead of the
  // mission's.
  void StartMatch(GameType type, const Mission& mission, int seasonalPairs = 50) {
    ActionPhaseManager& match = Match();
    match.gameType = type;
    match.selectedMission = mission;
    match.resultMatchCampaign = EnumsGame::ResultMatch::NONE;
    const int pairs = type == GameType::EVENT_GAME_SEASONAL ? seasonalPairs : mission.LevelPair();
    if (type == GameType::TUTORIAL_GAME) {
      match.TutorialStuff();
    } else {
      match.CreateCards(pairs);
      match.PairingCards(pairs);
    }
    if (gaia != nullptr) gaia->currentLayout = "Loading";
    ShowBoard();
  }
  void ShowBoard() {
    engine->LoadScene("APCampaign");
    Frames(2);  // loaded at the end of one frame, shown (Start) in the next
  }

  APCampaign& Board() { return *engine->world().FindComponent<APCampaign>(); }
  std::vector<Card*>& Slots() {
    return Match().gameType == GameType::EVENT_GAME_SEASONAL ? Board().cardsSeasonalEvt : Board().cards;
  }
  // The slot index of the partner of the card in slot `index`.
  int PartnerOf(int index) { return std::stoi(Slots()[static_cast<std::size_t>(index)]->pairNameCard.substr(4)); }
  // A slot that is not the partner of `index` (nor `index` itself).
  int StrangerOf(int index) {
    for (int i = 0;; ++i) {
      if (i != index && i != PartnerOf(index)) return i;
    }
  }
  std::string SlotName(int index) {
    const char* field = Match().gameType == GameType::EVENT_GAME_SEASONAL ? "cardsSeasonalEvt" : "cards";
    return std::string(field) + "[" + std::to_string(index) + "]";
  }
  // A finger on the slot: fails the test when the slot cannot be tapped (hidden, covered).
  void TapSlot(int index) { Play("tap " + SlotName(index)); }
  // Finds every pair, waiting out the turn-back after each.
  void FindAllPairs() {
    std::vector<bool> done(Slots().size());
    const int dealt = static_cast<int>(Match().GetCardsObject().size());
    for (int i = 0; i < dealt; ++i) {
      if (done[static_cast<std::size_t>(i)]) continue;
      const int partner = PartnerOf(i);
      done[static_cast<std::size_t>(i)] = done[static_cast<std::size_t>(partner)] = true;
      TapSlot(i);
      TapSlot(partner);
      if (IsPopupOpen(std::string(GameVariables::POPUP_RESULT))) return;
      Advance(0.5);
    }
  }
  std::string Shown(int index) {
    const Card& slot = *Slots()[static_cast<std::size_t>(index)];
    return slot.element()->GetComponent<engine::Image>()->path;
  }

  void Play(const std::string& commands) { testsupport::PlayCommands(*driver, commands); }
  bool Open(std::string_view key) { return IsPopupOpen(std::string(key)); }
  std::string TextOf(const std::string& path) {
    auto* element = engine->world().Find(path);
    auto* text = element ? element->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text : "<no text at " + path + ">";
  }
  bool Visible(const std::string& path) {
    auto* element = engine->world().Find(path);
    return element != nullptr && element->activeInHierarchy();
  }
  int Clicks() const {
    int count = 0;
    for (const auto& event : sound->events()) count += event.kind == engine::AudioEvent::Kind::Play && event.clip == "sfx/click";
    return count;
  }

  vastion::Gaia* gaia = nullptr;
  std::map<std::string, int> loads;  // how often each screen was shown
  std::ostringstream output;
  std::unique_ptr<engine::TerminalDriver> driver;

 private:
  // The button sound and the board's two, on an element that survives screen changes as first loading's does.
  void InitSound() {
    auto root = std::make_unique<engine::Element>("sound");
    root->MarkDontDestroyOnLoad();
    auto& music = root->AddChild("music").AddComponent<engine::AudioSource>();
    music.clip = "music/theme";
    auto& click = root->AddChild("click").AddComponent<engine::AudioSource>();
    click.clip = "sfx/click";
    auto& pair = root->AddChild("pair").AddComponent<engine::AudioSource>();
    pair.clip = "sfx/pair";
    auto& miss = root->AddChild("miss").AddComponent<engine::AudioSource>();
    miss.clip = "sfx/miss";
    engine->world().AttachRoot(std::move(root));
    context->calliope().Init(&music, {&click, &pair, &miss});
  }
};

}  // namespace pairly::testing

#pragma once
// The menus on the headless engine with their real layouts: what first loading sets up before
// them (texts, settings, navigation, the player's missions), then one screen opened the way the
// game opens it, with the terminal driver to press what a player presses.
#include <string>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Ui/Button.h"
#include "Scripts/GameApp.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Screens.h"
#include "Support/GameFixture.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {

class MenuFixture : public testsupport::GameFixture {
 protected:
  struct Game {
    bool offline = false;
    // The missions table as shipped: a header line, then stage;ID;pair;time;locked.
    std::string missions = MissionTable(1, 1);
    // Rated already: the home screen's rating prompt (due on a table without missions 25 and
    // 40, which count as complete) stays away unless a test is about it.
    bool rated = true;
  };

  // `stages` stages of twelve missions numbered from 1, the first `open` of them open; pair
  // counts differ between neighbouring stages' missions, so a popup shows whose it is.
  static std::string MissionTable(int stages, int open) {
    std::string table = "stage;id;pair;time;locked\n";
    for (int id = 1; id <= stages * 12; ++id) {
      table += std::to_string((id - 1) / 12 + 1) + ";" + std::to_string(id) + ";" + std::to_string(2 + (id - 1) % 19) +
               ";1.3;" + (id <= open ? "0" : "1") + "\n";
    }
    return table;
  }

  void SetUpGame(const Game& game) {
    RegisterScreens(*engine, *context);
    auto& hestia = context->hestia();
    hestia.Init();
    hestia.SetDefaultSettingsValues();
    hestia.dataSettings.SetOfflineMode(game.offline);
    hestia.dataSettings.SetRated(game.rated);
    hestia.SaveDataSetting();

    std::vector<engine::TextResource> languages;
    for (const char* name : {"strings/bundlestring_en", "strings/bundlestring_in", "strings/bundlestring_it",
                             "strings/bundlestring_sp"}) {
      if (auto text = engine::Resources::LoadText(name)) languages.push_back(std::move(*text));
    }
    context->hermes().Init(languages);
    context->hermes().SetLanguage(hestia.dataSettings.Language());

    // The button sound, on an element that outlives the screens as first loading's does.
    auto sounds = std::make_unique<engine::Element>("sfx");
    sounds->MarkDontDestroyOnLoad();
    auto& click = sounds->AddComponent<engine::AudioSource>();
    click.clip = "sfx/click";
    engine->world().AttachRoot(std::move(sounds));
    context->calliope().Init(nullptr, {&click});

    auto& gaia = context->gaia();
    gaia.Init();
    gaia.SetLayoutsException({"FirstLoading", "Loading", "APCampaign"});

    auto& missions = context->missions();
    missions.Init();
    missions.LoadDataMaster({"missions", game.missions});
    context->save().Init();
    context->save().playerData.SetDataMissionPlayer(missions.masterDataMissions);
    missions.UpdateDataMissionUI();
  }

  // Goes to `screen` as a menu button does and lets it show.
  void Open(const std::string& screen) {
    context->gaia().GoToScene(screen);
    Frames(2);
    if (!driver) {
      driver = std::make_unique<engine::TerminalDriver>(*engine, output);
      driver->popupOpen = PopupOpenCheck(*context);
    }
  }

  template <class T>
  T* Component(const std::string& path) const {
    engine::Element* element = engine->world().Find(path);
    return element != nullptr ? element->GetComponent<T>() : nullptr;
  }
  bool Shown(const std::string& path) const {
    engine::Element* element = engine->world().Find(path);
    return element != nullptr && element->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    output.str("");
    Play("text " + path);
    std::string text = output.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  std::vector<std::string> StackNames() const {
    std::vector<std::string> names;
    for (const auto& entry : context->gaia().layoutStack) names.push_back(entry.nameLayout);
    return names;
  }
  std::string Localized(const std::string& key) { return context->hermes().GetString(key); }
  // How often the button sound has played.
  int ClickCount() const {
    int count = 0;
    for (const auto& event : sound->events()) count += event.kind == engine::AudioEvent::Kind::Play && event.clip == "sfx/click";
    return count;
  }
};

}  // namespace pairly

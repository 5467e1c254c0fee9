// The game in the browser: the page mounts the device's files (IndexedDB, at /data), the
// content archive (/content) and the names of the generated pictures and sounds (/generated),
// then calls main, which starts the game against the service that served the page and hands
// the frames to the page's loop.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>
#include <string>

#include "Engine/Web/WebAudio.h"
#include "Engine/Web/WebInput.h"
#include "Engine/Web/WebLoop.h"
#include "Engine/Web/WebRenderer.h"
#include "Engine/Web/WebUrlOpener.h"
#include "Platform/AppServices/CrashReporter.h"
#include "Scripts/GameApp.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"

namespace {

// The page's own origin ("https://play.example.org"): the service that serves the page.
std::string PageOrigin() {
  char* origin = reinterpret_cast<char*>(EM_ASM_INT({ return stringToNewUTF8(location.origin); }));
  std::string text = origin != nullptr ? origin : "";
  free(origin);
  return text;
}

struct Running {
  // Made before the engine, gone after it: the engine's behaviours use it until they are gone.
  std::unique_ptr<pairly::GameContext> context;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::web::WebRenderer> renderer;
  std::unique_ptr<engine::web::WebInput> input;
  std::unique_ptr<engine::web::WebLoop> loop;
};

Running& Game() {
  static Running running;
  return running;
}

// The page's turn-the-phone notice, in the game's language; the page's own English until the
// language has loaded.
void ShowTurnNotice(const vastion::Hermes& hermes) {
  const std::string text = hermes.GetString("WEB_TURN_PHONE_SIDEWAYS");
  if (text.empty()) return;
  EM_ASM({
    const notice = document.getElementById('rotate-notice-text');
    if (notice) notice.textContent = UTF8ToString($0);
  }, text.c_str());
}

}  // namespace

// What the page's tests ask (window.pairlyTest): the screen shown, the popup open, and an
// element's component state as the terminal driver's `inspect` gives it (a card's nameCard
// and pairNameCard too). Each answer stays valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pairly_web_screen() {
  static std::string answer;
  answer = Game().engine ? Game().engine->activeScene() : "";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pairly_web_popup() {
  static std::string answer;
  const vastion::Gaia* gaia = Game().context ? &Game().context->gaia() : nullptr;
  answer = gaia != nullptr && gaia->IsAnyPopupOpen() ? gaia->currentPopupID : "";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pairly_web_inspect(const char* path) {
  static std::string answer;
  answer = "null";
  engine::Element* element = Game().engine && path != nullptr ? Game().engine->world().Find(path) : nullptr;
  if (element == nullptr) return answer.c_str();
  nlohmann::json state{{"path", element->Path()}, {"active", element->activeInHierarchy()}};
  for (const auto& component : element->components()) {
    engine::Description pairs;
    component->DescribeAll(pairs);
    for (const auto& [key, value] : pairs) state[key] = value;
  }
  answer = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return answer.c_str();
}

}  // extern "C"

int main() {
  pairly::GameOptions options;
  options.dataDir = "/data";
  options.contentDir = "/content";
  options.generatedDir = "/generated";
  options.backendUrl = PageOrigin();
  options.virtualTime = false;
  options.makeAudio = [] { return std::make_unique<engine::web::WebAudio>(); };
  options.makeUrlOpener = [] { return std::make_unique<engine::web::WebUrlOpener>(); };

  std::string crashProblem;
  const std::string earlierCrash = platform::CrashReporter::Install(
      {options.dataDir, engine::AppInfo().version, engine::AppInfo().identifier}, crashProblem);
  if (!crashProblem.empty()) std::cerr << "pairly: " << crashProblem << '\n';
  if (!earlierCrash.empty()) std::cerr << "pairly: " << earlierCrash << '\n';

  auto started = pairly::StartGame(options);
  if (!started.engine) {
    std::cerr << "pairly: " << started.error << '\n';
    return 1;
  }
  Running& game = Game();
  game.context = std::move(started.game);
  vastion::Hermes& hermes = game.context->hermes();
  hermes.onLanguageChanged.AddListener([&hermes] { ShowTurnNotice(hermes); });
  ShowTurnNotice(hermes);
  game.engine = std::move(started.engine);
  game.renderer = std::make_unique<engine::web::WebRenderer>();
  game.engine->SetRenderer(game.renderer.get());
  game.input = std::make_unique<engine::web::WebInput>(*game.engine, *game.renderer);
  game.loop = std::make_unique<engine::web::WebLoop>(*game.engine, *game.renderer, *game.input);
  game.loop->Start();
  return 0;
}

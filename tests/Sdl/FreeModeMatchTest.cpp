// The whole game in the real window backend (offscreen): a player starts it on a new device,
// agrees to the terms, goes to free mode, and wins a match by clicking the cards.
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include <unistd.h>

#include "Engine/Ui/Button.h"
#include "Scripts/Base/Card.h"
#include "Scripts/GameApp.h"
#include "Sdl/SdlFixture.h"
#include "Vastion/GameSettings.h"

namespace {

namespace fs = std::filesystem;

class FreeModeMatch : public sdltest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    device = fs::temp_directory_path() / ("pairly-sdl-match-" + std::to_string(::getpid()));
    fs::remove_all(device);
    pairly::GameOptions options;
    options.dataDir = device.string();
    options.contentDir = PAIRLY_CONTENT_DIR;
    options.offline = true;
    options.seed = 11;
    options.makeAudio = [] { return std::make_unique<engine::sdl::SilentAudio>(); };
    auto started = pairly::StartGame(options);
    ASSERT_TRUE(started.engine) << started.error;
    game = std::move(started.game);
    engine = std::move(started.engine);
    Attach();
    Frames(2);
  }
  void TearDown() override {
    SdlFixture::TearDown();
    game.reset();
    fs::remove_all(device);
  }

  // Frames until `done`, at most `seconds` of game time.
  bool WaitFor(const std::function<bool()>& done, double seconds = 30) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  engine::Element* Shown(const std::string& path) const {
    engine::Element* element = engine->world().Find(path);
    return element != nullptr && element->activeInHierarchy() ? element : nullptr;
  }
  // A click at the element's centre, as a player's mouse makes it.
  void ClickOn(const std::string& path) {
    engine::Element* element = Shown(path);
    ASSERT_NE(element, nullptr) << path << " is not on screen";
    Click(Centre(*element));
  }
  static const pairly::Card& CardOf(const engine::Element& slot) { return *slot.GetComponent<pairly::Card>(); }

  fs::path device;
  // The game's context: it goes after the engine (TearDown ends the engine first).
  std::unique_ptr<pairly::GameContext> game;
};

TEST_F(FreeModeMatch, APlayerWinsAFreeModeMatchByClickingTheCards) {
  ASSERT_TRUE(WaitFor([&] { return Shown("popupAgreement/btnAgree") != nullptr; })) << "no agreement on a new device";
  ClickOn("popupAgreement/btnAgree");
  ASSERT_TRUE(WaitFor([&] { return engine->activeScene() == "Home" || engine->activeScene() == "APCampaign"; }));
  if (engine->activeScene() == "Home") {
    ClickOn("btnFreePlay");
  } else {
    engine->LoadScene("Freeplay");  // first start: the tutorial board; free mode is one screen away
  }
  ASSERT_TRUE(WaitFor([&] { return engine->activeScene() == "Freeplay"; }));
  ClickOn("rbEasy");
  ClickOn("btnPlay");
  ASSERT_TRUE(WaitFor([&] { return engine->activeScene() == "APCampaign" && Shown("cards[0]") != nullptr; }));
  Frames(30);  // the board shows, the player looks

  // Easy free mode: five pairs on the first ten slots, the others hidden.
  std::vector<engine::Element*> slots;
  for (int i = 0; i < 40; ++i) {
    if (engine::Element* slot = Shown("cards[" + std::to_string(i) + "]")) slots.push_back(slot);
  }
  ASSERT_EQ(slots.size(), 10u);
  std::set<std::string> done;
  for (engine::Element* slot : slots) {
    const pairly::Card& card = CardOf(*slot);
    if (done.contains(card.nameCard)) continue;
    engine::Element* partner = nullptr;
    for (engine::Element* other : slots) {
      if (CardOf(*other).nameCard == card.pairNameCard) partner = other;
    }
    ASSERT_NE(partner, nullptr) << card.nameCard << " has no partner on the board";
    Click(Centre(*slot));
    Click(Centre(*partner));
    done.insert(card.nameCard);
    done.insert(card.pairNameCard);
    Frames(40);  // the turn-back wait
    EXPECT_TRUE(CardOf(*slot).hasPaired);
    EXPECT_EQ(slot->GetComponent<engine::Image>()->path, card.frontCard);
  }
  EXPECT_TRUE(WaitFor([this] { return pairly::IsPopupOpen(game->gaia(), "POPUP_RESULT"); }, 5)) << "no result after the last pair";
  EXPECT_NE(Shown("btnOKWin"), nullptr);
}

}  // namespace

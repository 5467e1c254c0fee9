// What a screen depends on is handed to it: the context made over an engine holds every manager,
// awake before any screen is built, and a screen, a manager or a deal reads the clock, the random
// source and the managers of the context it was built with — the ones a test chose.
#include <string>
#include <vector>

#include "Scripts/Layouts/Home.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/MenuFixture.h"
#include "Scripts/SharedData.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Artemis/Artemis.h"
#include "Vastion/Iris/Iris.h"
#include "Vastion/Olympus/Olympus.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace pairly {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

class GameContextTest : public MenuFixture {
 protected:
  // A new run on an engine whose virtual clock starts at `local` and whose generator is seeded
  // with `runSeed`, and the game's context over it.
  void StartAt(const DateTime& local, std::uint64_t runSeed) {
    startUtc = local.ToUniversalTime();
    seed = runSeed;
    StartEngine();
  }
  // The faces of a dealt board of `pairs` pairs, in the order they lie.
  std::vector<std::string> Deal(int pairs) {
    ActionPhaseManager& match = context->actionPhase();
    match.CreateCards(pairs);
    match.PairingCards(pairs);
    std::vector<std::string> faces;
    for (const Card& card : match.GetCardsObject()) faces.push_back(card.frontCard);
    return faces;
  }

  const DateTime christmasMorning = DateTime::FromCivil(2026, 12, 24, 10, 0, 0, 0, DateTimeKind::Local);
};

TEST_F(GameContextTest, EveryManagerIsAwakeAndKeptBeforeAnyScreenIsBuilt) {
  StartAt(christmasMorning, 7);
  const GameContext& game = *context;
  const std::vector<const engine::Behaviour*> managers = {
      &game.gaia(),    &game.hestia(),  &game.hermes(),       &game.calliope(),     &game.iris(),
      &game.pandora(), &game.olympus(), &game.artemis(),      &game.ads(),          &game.platforms(),
      &game.save(),    &game.missions(), &game.achievements(), &game.events(),       &game.store(),
      &game.actionPhase(), &game.dailyChallenge(), &game.shared()};
  for (const engine::Behaviour* manager : managers) {
    SCOPED_TRACE(manager->TypeName());
    EXPECT_TRUE(manager->awoken());
    EXPECT_TRUE(manager->element()->dontDestroyOnLoad());
    EXPECT_EQ(manager->element()->name(), manager->TypeName() + " (Singleton)");
  }
  // Gaia's own clock started from the context's device clock when it woke, before any screen.
  EXPECT_EQ(game.gaia().serverTime, christmasMorning);
  EXPECT_EQ(engine->activeScene(), "");
}

TEST_F(GameContextTest, AScreenIsBuiltWithTheContextItsRegistryWasGiven) {
  SetUpGame({.offline = false});
  context->store().TakeBalances({{"GD", 340}, {"EG", 7}}, {});
  Open("Home");
  const Home* home = Component<Home>("Home");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(&home->Game(), context.get());
  // What it shows is what that context's store manager holds.
  EXPECT_EQ(TextOf("balanceBar/txtGold"), "340");
  EXPECT_EQ(TextOf("balanceBar/txtEnergy"), "7");
}

TEST_F(GameContextTest, TheEventsClockIsTheContextsDeviceClockOffline) {
  StartAt(christmasMorning, 7);
  context->hestia().PlayOfflineThisRun();
  EXPECT_EQ(context->events().Now(), christmasMorning);
  engine->clock().Sleep(90);  // a blocking wait moves the virtual clock by exactly that much
  EXPECT_EQ(context->events().Now(), christmasMorning.AddSeconds(90));
}

TEST_F(GameContextTest, ABoardIsDealtFromTheContextsRandomSource) {
  StartAt(christmasMorning, 7);
  const std::vector<std::string> first = Deal(10);
  StartAt(christmasMorning, 7);
  EXPECT_EQ(Deal(10), first) << "the same seed deals the same board";
  StartAt(christmasMorning, 8);
  EXPECT_NE(Deal(10), first) << "another seed deals another board";
}

}  // namespace
}  // namespace pairly

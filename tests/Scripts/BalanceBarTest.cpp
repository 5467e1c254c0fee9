// The balance bar on the menus: gold and energy as the store manager last copied them from the
// service, the time to the next energy point or "Full", and nothing at all offline.
#include "Engine/Time/Time.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/MenuFixture.h"

namespace pairly {
namespace {

class BalanceBarTest : public MenuFixture {
 protected:
  // What an inventory reply leaves: these balances, and `recharge` seconds to the next energy
  // point as of now (none at the cap).
  void Balances(int gold, int energy, std::optional<int> recharge) {
    std::map<std::string, platform::VirtualCurrencyRecharge> times;
    if (recharge) times["EG"].SecondsToRecharge = *recharge;
    context->store().TakeBalances({{"GD", gold}, {"EG", energy}}, times);
  }
};

TEST_F(BalanceBarTest, ShowsTheBalancesAndCountsDownToTheNextEnergyOnEveryMenu) {
  for (const char* screen : {"Home", "Campaign"}) {
    SCOPED_TRACE(screen);
    SetUpGame({.offline = false});
    Balances(340, 7, 600);
    Open(screen);
    ASSERT_TRUE(Shown("balanceBar"));
    EXPECT_EQ(TextOf("balanceBar/txtGold"), "340");
    EXPECT_EQ(TextOf("balanceBar/txtEnergy"), "7");
    EXPECT_EQ(TextOf("balanceBar/txtRecharge"), "+1 in 10:00");
    Advance(62);
    EXPECT_EQ(TextOf("balanceBar/txtRecharge"), "+1 in 8:58");

    // A charge and a grant come in with the next inventory: the bar follows at once.
    Balances(380, 6, 600);
    Frames(1);
    EXPECT_EQ(TextOf("balanceBar/txtGold"), "380");
    EXPECT_EQ(TextOf("balanceBar/txtEnergy"), "6");
    EXPECT_EQ(TextOf("balanceBar/txtRecharge"), "+1 in 10:00");
    Balances(380, 10, std::nullopt);
    Frames(1);
    EXPECT_EQ(TextOf("balanceBar/txtRecharge"), "Full");
  }
}

TEST_F(BalanceBarTest, OfflineThereIsNoBar) {
  SetUpGame({.offline = true});
  Balances(340, 7, 600);
  Open("Home");
  EXPECT_FALSE(Shown("balanceBar"));
  EXPECT_TRUE(Shown("btnFreePlay"));
}

TEST_F(BalanceBarTest, OfflineForThisRunOnlyThereIsNoBarEither) {
  SetUpGame({});
  context->hestia().PlayOfflineThisRun();
  Balances(340, 7, 600);
  Open("Home");
  EXPECT_FALSE(Shown("balanceBar"));
}

}  // namespace
}  // namespace pairly

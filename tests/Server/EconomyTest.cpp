// Purchases at the configured price, the refusals that leave the wallet untouched, bundles,
// consumption, and energy that recharges over time.
#include "Server/Admin/AdminCommands.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {



// Plays a player's dealings with the shop and the wallet through the service's own routes and
// compares balances and items after each step. Expected totals count from a new player's wallet of
// 1000 GD, 10 EG and nothing in TR, FC and FB. Buy sends the price the caller claims, and the
// service decides whether it matches; Owned and the fixture's Balance then show what the answer
// really changed. The energy tests move the fixture's clock rather than wait, so their numbers are
// exact to the second.
class EconomyTest : public ServerTest {
 protected:
  // StoreId is left out of the body when store is empty, so such a purchase is judged against the
  // catalog; with a store named, the item must also be listed there. The price is sent as given,
  // which lets a test state a wrong one on purpose.
  Reply Buy(const Player& player, const std::string& item, const std::string& currency, std::int64_t price,
            const std::string& store = {}) {
    nlohmann::json body = {{"ItemId", item}, {"VirtualCurrency", currency}, {"Price", price}};
    if (!store.empty()) body["StoreId"] = store;
    return Post("/v1/player/purchase", body, player.ticket);
  }
  std::vector<std::string> Owned(const Player& player) {
    std::vector<std::string> ids;
    const Reply inventory = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    for (const auto& item : inventory.body["Inventory"]) {
      ids.push_back(item["ItemId"]);
    }
    // Sorted so that a comparison does not depend on the order in which the service lists items;
    // duplicates stay, so an item granted twice would show.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_P(EconomyTest, ANewPlayerCanBuyTheDefaultItemsAtTheirCatalogPrice) {
  const Player player = NewPlayer();
  const Reply back = Buy(player, "BC_DEFAULT", "GD", 0);
  ASSERT_EQ(back.status, 200) << back.body.dump();
  // The size is asserted before the first element is read, because an empty list would leave
  // nothing to index.
  ASSERT_EQ(back.body["Items"].size(), 1u);
  EXPECT_EQ(back.body["Items"][0]["ItemId"], "BC_DEFAULT");
  ASSERT_EQ(Buy(player, "BG_DEFAULT", "GD", 0).status, 200);
  EXPECT_EQ(Owned(player), (std::vector<std::string>{"BC_DEFAULT", "BG_DEFAULT"}));
  EXPECT_EQ(Balance(player, "GD"), 1000);
}

TEST_P(EconomyTest, APurchaseChargesTheStatedPriceOnce) {
  const Player player = NewPlayer();
  // 1500 is the right price, so the refusal comes from the balance alone. The gift lifts 1000 to
  // 2000, and the purchase leaves 500.
  ASSERT_EQ(Buy(player, "BC_BLUE", "GD", 1500).code(), 1059) << "1000 gold is not enough";
  ASSERT_EQ(Run(player, "giftGold", {{"amount", 1000}, {"reason", ""}}).status, 200);
  ASSERT_EQ(Buy(player, "BC_BLUE", "GD", 1500).status, 200);
  EXPECT_EQ(Balance(player, "GD"), 500);
  // Only 500 GD are left, too little for 1500, yet the answer is 4035 and not 1059: owning the
  // item is reported ahead of the missing money.
  EXPECT_EQ(Buy(player, "BC_BLUE", "GD", 1500).code(), 4035) << "a durable item is bought once";
  EXPECT_EQ(Balance(player, "GD"), 500);
}

TEST_P(EconomyTest, RefusedPurchasesChangeNothing) {
  const Player player = NewPlayer();
  // One refused purchase and the code it must answer; an empty store sends no StoreId.
  struct Case {
    const char* item;
    const char* currency;
    std::int64_t price;
    const char* store;
    int code;
  };
  // The codes separate the reasons: 4033 for a wrong price or currency of a known item, 4032 for
  // an item not found where it was looked for, 4034 for an unknown currency, 4031 for an unknown
  // store. The last row states a price that is accepted, so it gets as far as the balance and
  // fails with 1059.
  const Case cases[] = {
      {"BC_RED", "GD", 1, "", 4033},               // not the configured price
      {"BC_RED", "GD", 0, "", 4033},
      {"BC_RED", "TR", 0, "", 4033},               // not sold for that currency
      {"BC_EVENT_OCEAN", "GD", 0, "", 4033},       // event items only for trophies
      {"NO_SUCH_ITEM", "GD", 0, "", 4032},
      {"BC_RED", "XX", 1500, "", 4034},
      {"com.ztgame.tavlnew.bundle_gold_small", "RM", 99, "DEFAULT_STORE", 4038},
      {"ENERGY_PACK_SMALL", "GD", 200, "NO_STORE", 4031},
      {"BC_RED", "GD", 1500, "DEFAULT_STORE", 4032},  // in the catalog, not in the store
      {"BC_EVENT_OCEAN", "TR", 20000, "", 1059},
  };
  // One player goes through all rows without a reset, so a purchase that slipped through would
  // still show in the item and balance checks after the loop.
  for (const Case& c : cases) {
    EXPECT_EQ(Buy(player, c.item, c.currency, c.price, c.store).code(), c.code) << c.item << " " << c.currency;
  }
  EXPECT_TRUE(Owned(player).empty());
  EXPECT_EQ(Balances(player), (nlohmann::json{{"GD", 1000}, {"EG", 10}, {"TR", 0}, {"FC", 0}, {"FB", 0}}));
}

TEST_P(EconomyTest, FragmentAndTrophyPricesWork) {
  const Player player = NewPlayer();
  // 40 FC stays within the 50 that one addedVC call may grant, and pays the fragment price
  // exactly, down to 0.
  ASSERT_EQ(Run(player, "addedVC", {{"amount", 40}, {"currency", "FC"}}).status, 200);
  ASSERT_EQ(Buy(player, "BC_RED", "FC", 40).status, 200);
  EXPECT_EQ(Balance(player, "FC"), 0);
  // A season's trophies come a match at a time; the operator grants them at once.
  auto admin = server::AdminCommands::Open(config, false);
  // The admin commands work on the same configuration as the running service, so the player sees
  // the new balance at once. Through addTrophy, at most 100 a call, 20000 would take 200 calls and
  // run into the limit of grants per minute.
  ASSERT_TRUE(admin.ok());
  ASSERT_TRUE(admin.value()->ChangeBalance(player.id, "TR", 20000, "").ok());
  ASSERT_EQ(Buy(player, "BG_EVENT_OCEAN", "TR", 20000).status, 200);
  EXPECT_EQ(Balance(player, "TR"), 0);
  EXPECT_EQ(Owned(player), (std::vector<std::string>{"BC_RED", "BG_EVENT_OCEAN"}));
}

TEST_P(EconomyTest, AnEnergyPackFromTheStoreGrantsItsBundleAndLeavesNoItem) {
  const Player player = NewPlayer();
  // One below the price is refused as well, and the 800 checked further down, 1000 - 200, shows
  // that this attempt cost nothing.
  EXPECT_EQ(Buy(player, "ENERGY_PACK_SMALL", "GD", 199, "DEFAULT_STORE").code(), 4033);
  const Reply bought = Buy(player, "ENERGY_PACK_SMALL", "GD", 200, "DEFAULT_STORE");
  ASSERT_EQ(bought.status, 200) << bought.body.dump();
  // The pack turns into currency instead of an inventory entry: 10 EG become 15, past the recharge
  // maximum of 10.
  EXPECT_TRUE(bought.body["Items"].empty());
  EXPECT_EQ(Balance(player, "GD"), 800);
  EXPECT_EQ(Balance(player, "EG"), 15);
  EXPECT_TRUE(Owned(player).empty());
  // Bought again: bundles are not durable items.
  ASSERT_EQ(Buy(player, "ENERGY_PACK_SMALL", "GD", 200).status, 200);
  // The second purchase names no store, so the catalog sells the pack at 200 too; 15 + 5 gives 20.
  EXPECT_EQ(Balance(player, "EG"), 20);
}

// The game shows a purchase's outcome from its answer alone: the balances and recharge times in
// it are those an inventory read gives right after.
TEST_P(EconomyTest, APurchaseAnswersWithTheBalancesAfterIt) {
  const Player player = NewPlayer();
  ASSERT_EQ(Run(player, "giftGold", {{"amount", 1000}, {"reason", ""}}).status, 200);
  ASSERT_EQ(Run(player, "consumeEnergy", {{"amount", 3}, {"reason", ""}}).status, 200);
  clock->AdvanceSeconds(5 * 60);
  // An item while energy recharges, then a pack that fills it past the maximum.
  const std::pair<const char*, std::int64_t> purchases[] = {{"BC_RED", 1500}, {"ENERGY_PACK_SMALL", 200}};
  for (const auto& [item, price] : purchases) {
    SCOPED_TRACE(item);
    const Reply bought = Buy(player, item, "GD", price);
    ASSERT_EQ(bought.status, 200) << bought.body.dump();
    const Reply inventory = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    EXPECT_EQ(bought.body["VirtualCurrency"], inventory.body["VirtualCurrency"]);
    EXPECT_EQ(bought.body["VirtualCurrencyRechargeTimes"], inventory.body["VirtualCurrencyRechargeTimes"]);
    EXPECT_EQ(bought.body["VirtualCurrencyRechargeTimes"].contains("EG"), price == 1500) << "recharging before the pack only";
  }
  const Reply last = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
  EXPECT_EQ(last.body["VirtualCurrency"]["GD"], 300);
  EXPECT_EQ(last.body["VirtualCurrency"]["EG"], 12) << "7 and a pack of 5";
}

TEST_P(EconomyTest, EnergyRechargesOnePerTenMinutesUpToTen) {
  // The fixed name lets the test sign in to the same account again after the ticket has run out,
  // which is also why player is not const.
  Player player = NewPlayer("recharging");
  ASSERT_EQ(Run(player, "consumeEnergy", {{"amount", 3}, {"reason", "CAMPAIGN GAME"}}).status, 200);
  Reply inventory = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
  EXPECT_EQ(inventory.body["VirtualCurrency"]["EG"], 7);
  EXPECT_EQ(inventory.body["VirtualCurrencyRechargeTimes"]["EG"]["SecondsToRecharge"], 600);
  EXPECT_EQ(inventory.body["VirtualCurrencyRechargeTimes"]["EG"]["RechargeMax"], 10);
  // 599 seconds, one short of the 600 a unit takes, so the balance must still be 7; the next
  // second completes the unit.
  clock->AdvanceSeconds(9 * 60 + 59);
  EXPECT_EQ(Balance(player, "EG"), 7);
  clock->AdvanceSeconds(1);
  EXPECT_EQ(Balance(player, "EG"), 8);
  // Spending keeps the partial period: 5 minutes later one more unit is 5 minutes away.
  clock->AdvanceSeconds(5 * 60);
  // 900 seconds after the first spending the balance is 8 with 300 seconds already run. Spending
  // one gives 7 and must leave those 300 in place; a restarted period would report 600.
  ASSERT_EQ(Run(player, "consumeEnergy", {{"amount", 1}, {"reason", ""}}).status, 200);
  inventory = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
  EXPECT_EQ(inventory.body["VirtualCurrency"]["EG"], 7);
  EXPECT_EQ(inventory.body["VirtualCurrencyRechargeTimes"]["EG"]["SecondsToRecharge"], 300);
  clock->AdvanceSeconds(24 * 60 * 60);
  player = NewPlayer("recharging");  // a day later the ticket has expired
  inventory = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
  // A day holds 144 periods of ten minutes, far more than the 3 units missing, so the result has
  // to stop at 10.
  EXPECT_EQ(inventory.body["VirtualCurrency"]["EG"], 10) << "never above the maximum";
  EXPECT_FALSE(inventory.body["VirtualCurrencyRechargeTimes"].contains("EG")) << "no recharge while full";
}

TEST_P(EconomyTest, RechargedEnergyCanBeSpentAndGrantsGoAboveTheMaximum) {
  const Player player = NewPlayer();
  // Emptying the energy first makes the later 2 units come from recharging alone: 20 minutes at
  // one unit per ten.
  ASSERT_EQ(Run(player, "substractVC", {{"amount", 10}, {"currency", "EG"}}).status, 200);
  EXPECT_EQ(Run(player, "consumeEnergy", {{"amount", 1}, {"reason", ""}}).code(), 1059);
  clock->AdvanceSeconds(20 * 60);
  EXPECT_EQ(Run(player, "consumeEnergy", {{"amount", 2}, {"reason", ""}}).status, 200);
  EXPECT_EQ(Balance(player, "EG"), 0);
  // Two calls because one addedVC grants at most 10 EG. From 0 they reach 15, and an hour above
  // the maximum neither adds units nor trims the surplus.
  ASSERT_EQ(Run(player, "addedVC", {{"amount", 10}, {"currency", "EG"}}).status, 200);
  ASSERT_EQ(Run(player, "addedVC", {{"amount", 5}, {"currency", "EG"}}).status, 200);
  clock->AdvanceSeconds(60 * 60);
  EXPECT_EQ(Balance(player, "EG"), 15);
}

// One script of spending, granting, buying and waiting, on every path that changes or reads
// energy; the same figures are expected from either database.
TEST_P(EconomyTest, EnergyRechargesAlikeOnEveryPathThatChangesOrReadsIt) {
  enum class Step { Charge, Grant, Admin, BuyPack, Wait, SetBack, SignInLater };
  struct Case {
    const char* what;
    Step step;
    std::int64_t amount;  // energy for Charge, Grant and Admin; seconds for the others
    int code;             // the change's answer: 200, or the refusal's code
    std::int64_t energy;  // read afterwards
    std::int64_t secondsToRecharge;  // -1: none listed (full, or above the maximum)
  };
  const Case cases[] = {
      {"spend it all", Step::Charge, 10, 200, 0, 600},
      {"a second short of a unit", Step::Wait, 599, 200, 0, 1},
      {"the unit arrives", Step::Wait, 1, 200, 1, 600},
      {"two more and four minutes", Step::Wait, 2 * 600 + 240, 200, 3, 360},
      {"a charge right after sees the recharge, the partial period kept", Step::Charge, 3, 200, 0, 360},
      {"nothing left", Step::Charge, 1, 1059, 0, 360},
      {"the period ends", Step::Wait, 360, 200, 1, 600},
      {"half a period", Step::Wait, 300, 200, 1, 300},
      {"a grant keeps the partial period", Step::Grant, 3, 200, 4, 300},
      {"an operator's charge after a recharge", Step::Wait, 300, 200, 5, 600},
      {"", Step::Admin, -1, 200, 4, 600},
      {"the clock is set back an hour", Step::SetBack, 3600, 200, 4, 600},
      {"spent while the last update is ahead of the clock", Step::Charge, 1, 200, 3, 600},
      {"a period on the set-back clock", Step::Wait, 600, 200, 4, 600},
      {"a purchase of energy after a recharge", Step::Wait, 600, 200, 5, 600},
      {"", Step::BuyPack, 0, 200, 10, -1},
      {"a day later, never above the maximum", Step::SignInLater, 24 * 60 * 60, 200, 10, -1},
      {"spending from full waits a whole period", Step::Charge, 2, 200, 8, 600},
      {"a grant above the maximum", Step::Grant, 5, 200, 13, -1},
      {"which does not recharge", Step::Wait, 60 * 60, 200, 13, -1},
      {"nor go down by itself", Step::Charge, 4, 200, 9, 600},
  };
  Player player = NewPlayer("energy script");
  auto admin = server::AdminCommands::Open(config, false);
  ASSERT_TRUE(admin.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " (" + std::to_string(&c - cases) + ")");
    const auto answer = [](const Reply& reply) { return reply.status == 200 ? 200 : reply.code(); };
    int code = 200;
    switch (c.step) {
      case Step::Charge:
        code = answer(Run(player, "consumeEnergy", {{"amount", c.amount}, {"reason", ""}}));
        break;
      case Step::Grant:
        code = answer(Run(player, "addedVC", {{"amount", c.amount}, {"currency", "EG"}}));
        break;
      case Step::Admin:
        code = admin.value()->ChangeBalance(player.id, "EG", c.amount, "").ok() ? 200 : 0;
        break;
      case Step::BuyPack:
        code = answer(Buy(player, "ENERGY_PACK_SMALL", "GD", 200, "DEFAULT_STORE"));
        break;
      case Step::Wait:
        clock->AdvanceSeconds(c.amount);
        break;
      case Step::SetBack:
        clock->AdvanceSeconds(-c.amount);
        break;
      case Step::SignInLater:
        clock->AdvanceSeconds(c.amount);
        player = NewPlayer("energy script");  // the ticket has expired
        break;
    }
    EXPECT_EQ(code, c.code);
    const Reply inventory = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    ASSERT_EQ(inventory.status, 200) << inventory.body.dump();
    EXPECT_EQ(inventory.body["VirtualCurrency"]["EG"], c.energy);
    const nlohmann::json& times = inventory.body["VirtualCurrencyRechargeTimes"];
    if (c.secondsToRecharge < 0) {
      EXPECT_FALSE(times.contains("EG")) << times.dump();
    } else {
      EXPECT_EQ(times["EG"]["SecondsToRecharge"], c.secondsToRecharge) << times.dump();
    }
    auto shown = admin.value()->ShowPlayer(player.id, 0);
    ASSERT_TRUE(shown.ok());
    const std::string line = "EG " + std::to_string(c.energy) +
                             (c.secondsToRecharge < 0 ? "\n" : " (next +1 in " + std::to_string(c.secondsToRecharge) + " s)");
    EXPECT_NE(shown.value().find(line), std::string::npos) << shown.value();
  }
}

PAIRLY_BOTH_BACKENDS(EconomyTest);

}  // namespace
}  // namespace pairly_test

// A durable item (a card back, a background) is owned at most once, however it is bought: many
// purchases at once with one session, through one server or two servers on one database, and
// bundles that hold it. Exactly one purchase is charged and leaves an instance; the others are
// refused with 4035 and change nothing.
#include <atomic>
#include <thread>

#include "SeedCopy.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

constexpr const char* kBundle = "BUNDLE_BLUE_BACK";

class DurablePurchase : public ServerTest {
 protected:
  // The shipped seed has no bundle holding a durable item; this title adds one.
  void Configure(server::ServerConfig& settings) override {
    settings.seedDir = CopyShippedSeed(tempDir);
    EditSeedJson(settings.seedDir, "catalogs/MainCatalog.json", [](nlohmann::json& catalog) {
      catalog["Items"].push_back({{"ItemId", kBundle},
                                  {"ItemClass", "Bundle"},
                                  {"DisplayName", "Blue back and gold"},
                                  {"VirtualCurrencyPrices", {{"GD", 1000}}},
                                  {"Bundle", {{"BundledItems", {"BC_BLUE", "BC_BLUE"}}, {"BundledVirtualCurrencies", {{"GD", 10}}}}}});
    });
  }

  nlohmann::json Buy(server::HttpClient& through, const Player& player, const std::string& item, std::int64_t price) {
    auto reply = through.Post("/v1/player/purchase", {{"ItemId", item}, {"VirtualCurrency", "GD"}, {"Price", price}},
                              player.ticket);
    if (!reply) return {{"status", 0}};
    return {{"status", reply->status}, {"body", reply->Json()}};
  }

  struct Outcome {
    int bought = 0;
    int owned = 0;
    int other = 0;
  };

  // `threads` purchases at once, spread over the given servers' ports.
  Outcome BuyAtOnce(const Player& player, const std::string& item, std::int64_t price,
                    const std::vector<unsigned short>& ports, int threads) {
    std::atomic<int> bought{0}, owned{0}, other{0};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
      running.emplace_back([&, t] {
        server::HttpClient own("127.0.0.1", ports[static_cast<std::size_t>(t) % ports.size()]);
        const nlohmann::json reply = Buy(own, player, item, price);
        if (reply["status"] == 200) {
          ++bought;
        } else if (reply["status"] == 409 && reply["body"]["code"] == 4035) {
          ++owned;
        } else {
          ++other;
        }
      });
    }
    for (auto& thread : running) thread.join();
    return {bought.load(), owned.load(), other.load()};
  }

  int Instances(const Player& player, const std::string& item) {
    const Reply reply = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    int count = 0;
    for (const auto& instance : reply.body["Inventory"]) count += instance["ItemId"] == item ? 1 : 0;
    return count;
  }

  Player RichPlayer() {
    const Player player = NewPlayer();
    EXPECT_EQ(Run(player, "giftGold", {{"amount", 20000}, {"reason", "ACHIEVEMENT REWARDS"}}).status, 200);
    return player;
  }
};

TEST_P(DurablePurchase, ManyPurchasesAtOnceThroughOneOrTwoServersSellTheItemOnce) {
  auto second = std::make_unique<server::Server>(config);
  ASSERT_TRUE(second->Start().ok());
  const std::vector<std::vector<unsigned short>> spreads = {{service->port()}, {service->port(), second->port()}};
  for (const auto& ports : spreads) {
    SCOPED_TRACE(std::to_string(ports.size()) + " server(s)");
    const Player player = RichPlayer();
    const Outcome outcome = BuyAtOnce(player, "BC_BLUE", 1500, ports, 32);
    EXPECT_EQ(outcome.bought, 1);
    EXPECT_EQ(outcome.owned, 31);
    EXPECT_EQ(outcome.other, 0);
    EXPECT_EQ(Instances(player, "BC_BLUE"), 1);
    EXPECT_EQ(Balance(player, "GD"), 21000 - 1500) << "charged once";
  }
}

TEST_P(DurablePurchase, ABundleDoesNotGrantADurableItemTwice) {
  const Player player = RichPlayer();
  const Reply first = Post("/v1/player/purchase", {{"ItemId", kBundle}, {"VirtualCurrency", "GD"}, {"Price", 1000}},
                           player.ticket);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["Items"].size(), 1u) << "listed twice in the bundle, granted once";
  const Reply again = Post("/v1/player/purchase", {{"ItemId", kBundle}, {"VirtualCurrency", "GD"}, {"Price", 1000}},
                           player.ticket);
  EXPECT_EQ(again.code(), 4035);
  const Reply alone = Post("/v1/player/purchase", {{"ItemId", "BC_BLUE"}, {"VirtualCurrency", "GD"}, {"Price", 1500}},
                           player.ticket);
  EXPECT_EQ(alone.code(), 4035);
  EXPECT_EQ(Instances(player, "BC_BLUE"), 1);
  EXPECT_EQ(Balance(player, "GD"), 21000 - 1000 + 10) << "only the first bundle was charged and opened";
}

TEST_P(DurablePurchase, BundlesBoughtAtOnceOrAfterTheItemGrantItOnce) {
  const Player racing = RichPlayer();
  const Outcome outcome = BuyAtOnce(racing, kBundle, 1000, {service->port()}, 16);
  EXPECT_EQ(outcome.bought, 1);
  EXPECT_EQ(outcome.owned, 15);
  EXPECT_EQ(Instances(racing, "BC_BLUE"), 1);

  const Player owner = RichPlayer();
  ASSERT_EQ(Post("/v1/player/purchase", {{"ItemId", "BC_BLUE"}, {"VirtualCurrency", "GD"}, {"Price", 1500}}, owner.ticket)
                .status,
            200);
  EXPECT_EQ(Post("/v1/player/purchase", {{"ItemId", kBundle}, {"VirtualCurrency", "GD"}, {"Price", 1000}}, owner.ticket)
                .code(),
            4035);
  EXPECT_EQ(Instances(owner, "BC_BLUE"), 1);
  EXPECT_EQ(Balance(owner, "GD"), 21000 - 1500);
}

TEST_P(DurablePurchase, PurchasesGrantsAndChargesAtOnceAllGetTheirAnswer) {
  const Player player = RichPlayer();
  std::atomic<int> bought{0}, owned{0}, charged{0}, granted{0}, other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 12; ++t) {
    threads.emplace_back([&, t] {
      server::HttpClient own("127.0.0.1", service->port());
      for (int i = 0; i < 4; ++i) {
        if (t % 3 == 0) {
          const nlohmann::json reply = Buy(own, player, "BC_BLUE", 1500);
          if (reply["status"] == 200) ++bought;
          else if (reply["status"] == 409) ++owned;
          else ++other;
          continue;
        }
        const bool grant = t % 3 == 1;
        const nlohmann::json body = {
            {"FunctionName", grant ? "giftGold" : "substractVC"},
            {"FunctionParameter", grant ? nlohmann::json{{"amount", 1}, {"reason", ""}}
                                        : nlohmann::json{{"amount", 1}, {"currency", "GD"}}}};
        auto reply = own.Post("/v1/functions/execute", body, player.ticket);
        if (reply && reply->status == 200) ++(grant ? granted : charged);
        else ++other;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(other.load(), 0) << "no request may fail on a lock of another";
  EXPECT_EQ(bought.load(), 1);
  EXPECT_EQ(owned.load(), 15);
  EXPECT_EQ(Balance(player, "GD"), 21000 - 1500 + granted - charged);
}

PAIRLY_BOTH_BACKENDS(DurablePurchase);

}  // namespace
}  // namespace pairly_test

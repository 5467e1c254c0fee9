// Title content as seeded from content/title: title data, news, server time, catalog and store
// following the conventions the game relies on.
#include <set>

#include "ServerFixture.h"

namespace pairly_test {
namespace {

using Title = ServerTest;

// An unknown key is dropped from the reply without an error, so asking for EventsGame and
// NoSuchKey gives status 200 and a single entry.
TEST_P(Title, TitleDataByKeysHoldsTheSeededValues) {
  const Player player = NewPlayer();
  const Reply reply = Post("/v1/title/data", {{"Keys", {"EventsGame", "NoSuchKey"}}}, player.ticket);
  ASSERT_EQ(reply.status, 200);
  ASSERT_EQ(reply.body["Data"].size(), 1u);
  // Each value in Data is itself JSON kept as a string, so it has to be parsed a second time
  // before its fields can be read.
  const auto events = nlohmann::json::parse(reply.body["Data"]["EventsGame"].get<std::string>());
  ASSERT_TRUE(events["listEvents"].is_array());
  // The set folds repeats together: several events may share a type, but each type from 1 to 9 has
  // to occur and no other may.
  std::set<int> types;
  for (const auto& event : events["listEvents"]) types.insert(event["eventType"].get<int>());
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // A body without Keys asks for everything instead of nothing.
  const Reply all = Post("/v1/title/data", nlohmann::json::object(), player.ticket);
  for (const char* key : {"EventsGame", "EventsGameTesting", "DailyRewards2", "UpdateConfig"}) {
    EXPECT_TRUE(all.body["Data"].contains(key)) << key;
  }
  // This compares text, not parsed JSON, so a change in the order or spacing of the stored value
  // fails here too.
  EXPECT_EQ(all.body["Data"]["UpdateConfig"], R"({"updateType":1,"latestVersion":"1.0.0"})");
}

// The real two-key list goes first, so that a reply for it may already be kept when the lookalike
// lists arrive. Each lookalike is one key that contains a separator; as no such key exists, the
// right answer is an empty set, and a reply with entries would mean two lists were mixed up.
TEST_P(Title, EachListOfKeysGetsItsOwnReply) {
  const Player player = NewPlayer();
  auto keysOf = [&](const nlohmann::json& keys) {
    const Reply reply = Post("/v1/title/data", {{"Keys", keys}}, player.ticket);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    std::set<std::string> found;
    for (const auto& [key, value] : reply.body["Data"].items()) found.insert(key);
    return found;
  };
  const std::set<std::string> both = {"EventsGame", "UpdateConfig"};
  EXPECT_EQ(keysOf({"EventsGame", "UpdateConfig"}), both);
  // Replies are kept ready-made; lists that would read alike when joined must not share one.
  EXPECT_TRUE(keysOf({"EventsGame\nUpdateConfig"}).empty());
  EXPECT_TRUE(keysOf({"EventsGame UpdateConfig"}).empty());
  // UpdateConfig is 12 characters long, so this single key imitates a list joined with a length
  // before each name.
  EXPECT_TRUE(keysOf({"EventsGame 12:UpdateConfig"}).empty());
  EXPECT_EQ(keysOf({"UpdateConfig"}), std::set<std::string>{"UpdateConfig"});
  // Asking again after the lookalikes shows that none of their empty replies took the place of
  // this one.
  EXPECT_EQ(keysOf({"EventsGame", "UpdateConfig"}), both);
}

TEST_P(Title, DailyRewardsAreCompactWithTheirKeysInRecordOrder) {
  const Player player = NewPlayer();
  const std::string text =
      Post("/v1/title/data", {{"Keys", {"DailyRewards2"}}}, player.ticket).body["Data"]["DailyRewards2"];
  // rfind with position 0 can match only at the very start, so this is a prefix check. It pins the
  // key order: Month before Streaks, and RequireDays before AmountReward.
  EXPECT_EQ(text.rfind(R"({"Month":0,"Streaks":[{"RequireDays":3,"AmountReward":)", 0), 0u) << text.substr(0, 80);
  EXPECT_EQ(text.find(' '), std::string::npos);
  const auto rewards = nlohmann::json::parse(text);
  ASSERT_EQ(rewards["Days"].size(), 31u);
  ASSERT_EQ(rewards["Streaks"].size(), 3u);
  std::set<int> required;
  for (std::size_t i = 0; i < 31; ++i) {
    // Days count from 1 while the array counts from 0, so index 0 holds Day 1 and index 30 holds
    // Day 31.
    EXPECT_EQ(rewards["Days"][i]["Day"], i + 1);
    EXPECT_FALSE(rewards["Days"][i]["WasClaimed"]);
  }
  // Two streaks with the same RequireDays would leave fewer than three values in the set.
  for (const auto& streak : rewards["Streaks"]) required.insert(streak["RequireDays"].get<int>());
  EXPECT_EQ(required.size(), 3u) << "streaks are told apart by RequireDays";
}

TEST_P(Title, NewsComeNewestFirstAndAtMostTheCountAsked) {
  const Player player = NewPlayer();
  const Reply two = Post("/v1/title/news", {{"Count", 2}}, player.ticket);
  ASSERT_EQ(two.status, 200);
  ASSERT_EQ(two.body["News"].size(), 2u);
  // The timestamps are compared as strings, which follows time only while they share one
  // fixed-width format with the largest unit first. Equal timestamps fail as well.
  EXPECT_GT(two.body["News"][0]["Timestamp"].get<std::string>(), two.body["News"][1]["Timestamp"].get<std::string>());
  // Count is an upper limit: five are asked for and the three that exist come back. A count of
  // zero is refused with 4001 instead of giving an empty list.
  EXPECT_EQ(Post("/v1/title/news", {{"Count", 5}}, player.ticket).body["News"].size(), 3u);
  EXPECT_EQ(Post("/v1/title/news", {{"Count", 0}}, player.ticket).code(), 4001);
}

TEST_P(Title, ServerTimeFollowsTheServiceClock) {
  const Player player = NewPlayer();
  EXPECT_EQ(Post("/v1/title/time", nlohmann::json::object(), player.ticket).body["Time"], "2024-03-12T10:00:00.000Z");
  // Time moves only through the test's clock, without sleeping: 90 seconds take 10:00:00 to
  // 10:01:30.
  clock->AdvanceSeconds(90);
  EXPECT_EQ(Post("/v1/title/time", nlohmann::json::object(), player.ticket).body["Time"], "2024-03-12T10:01:30.000Z");
}

TEST_P(Title, CatalogHoldsEveryCardBackAndBackgroundByEnumeratorName) {
  const Player player = NewPlayer();
  const Reply reply = Post("/v1/title/catalog", {{"CatalogVersion", "MainCatalog"}}, player.ticket);
  ASSERT_EQ(reply.status, 200);
  std::map<std::string, nlohmann::json> items;
  for (const auto& item : reply.body["Catalog"]) items[item["ItemId"]] = item;
  const std::vector<std::string> backs = {"BC_DEFAULT", "BC_BLUE", "BC_RED", "BC_BLUE_GREEN", "BC_CRYSTAL",
                                          "BC_GOLD_BLACK", "BC_ORANGE"};
  const std::vector<std::string> grounds = {"BG_DEFAULT", "BG_GRASS", "BG_TREE_DOWN", "BG_WOOD", "BG_COMIC",
                                            "BG_FUTURISTIC", "BG_WATERCOLOR"};
  // These names are pasted into ids such as BC_EVENT_HALLOWEN, so their spelling has to match the
  // catalog's exactly.
  const std::vector<std::string> events = {"HALLOWEN", "EASTER", "CHRISTMAS", "NEW_YEAR", "CHINESE_LUNAR",
                                           "VALENTINE", "EARTH", "OCEAN"};
  auto expectItem = [&](const std::string& id, const char* itemClass, bool event) {
    // ASSERT inside a lambda leaves only the lambda, so one missing id is reported and the
    // remaining ids are still checked. It also has to come before items[id], which would insert an
    // empty entry for an unknown id.
    ASSERT_TRUE(items.contains(id)) << id;
    const nlohmann::json& item = items[id];
    EXPECT_EQ(item["ItemClass"], itemClass) << id;
    const nlohmann::json& prices = item["VirtualCurrencyPrices"];
    if (event) {
      // A missing TR price reads as 0 and so fails the same way as a price of zero.
      EXPECT_GT(prices.value("TR", 0), 0) << id << " is paid in trophies";
      EXPECT_FALSE(prices.contains("GD")) << id << " is never sold for gold";
    } else {
      EXPECT_TRUE(prices.contains("GD")) << id;
    }
  };
  for (const auto& id : backs) expectItem(id, "BackCard", false);
  for (const auto& id : grounds) expectItem(id, "Background", false);
  for (const auto& e : events) {
    expectItem("BC_EVENT_" + e, "BackCard", true);
    expectItem("BG_EVENT_" + e, "Background", true);
  }
  EXPECT_EQ(Post("/v1/title/catalog", {{"CatalogVersion", "Nope"}}, player.ticket).code(), 4030);
}

TEST_P(Title, StoreItemsAllHaveBundledCatalogItemsAndTheRealMoneyBundlesArePricedInRm) {
  const Player player = NewPlayer();
  const Reply catalog = Post("/v1/title/catalog", nlohmann::json::object(), player.ticket);
  std::map<std::string, nlohmann::json> items;
  for (const auto& item : catalog.body["Catalog"]) items[item["ItemId"]] = item;
  const Reply store = Post("/v1/title/store", {{"StoreId", "DEFAULT_STORE"}}, player.ticket);
  ASSERT_EQ(store.status, 200);
  int realMoney = 0;
  int energy = 0;
  for (const auto& entry : store.body["Store"]) {
    const std::string id = entry["ItemId"];
    // Here ASSERT ends the whole test, since the lookups below would otherwise add empty items to
    // the map.
    ASSERT_TRUE(items.contains(id)) << id;
    ASSERT_TRUE(items[id].contains("Bundle")) << id;
    const auto& bundled = items[id]["Bundle"]["BundledVirtualCurrencies"];
    // A positive RM price marks an entry as bought with real money, and it must then bundle gold.
    // Every other entry has to cost gold and bundle energy, so a store entry of a third sort fails
    // in the else branch.
    if (entry["VirtualCurrencyPrices"].value("RM", 0) > 0) {
      ++realMoney;
      EXPECT_GT(bundled.value("GD", 0), 0) << id;
    } else {
      ++energy;
      EXPECT_GT(entry["VirtualCurrencyPrices"].value("GD", 0), 0) << id;
      EXPECT_GT(bundled.value("EG", 0), 0) << id;
    }
  }
  // The number of real-money bundles is exact, while energy offers may be added freely as long as
  // one remains.
  EXPECT_EQ(realMoney, 2);
  EXPECT_GE(energy, 1);
  EXPECT_TRUE(items.contains("com.ztgame.tavlnew.bundle_gold_small"));
  EXPECT_TRUE(items.contains("com.ztgame.tavlnew.bundle_gold_medium"));
  EXPECT_EQ(Post("/v1/title/store", {{"StoreId", "NOPE"}}, player.ticket).code(), 4031);
}

PAIRLY_BOTH_BACKENDS(Title);

}  // namespace
}  // namespace pairly_test

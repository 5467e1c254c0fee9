// The title seed (checked whole before it is stored), consumable items from a seed of the test's
// own, and the operator's admin commands working on the live database.
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <gmock/gmock.h>

#include "Server/Admin/AdminCommands.h"
#include "SeedCopy.h"
#include "Server/Seed/SeedImporter.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped seed with one consumable item added to the main catalog.
class SeedAndAdmin : public ServerTest {
 protected:
  // Works on a copy because the tests below rewrite seed files, and the shipped folder must stay
  // as it is. The added item costs 10 GD and has 3 uses.
  void Configure(server::ServerConfig& settings) override {
    seedDir = tempDir + "/seed";
    fs::copy(PAIRLY_TITLE_SEED_DIR, seedDir, fs::copy_options::recursive);
    const std::string catalogPath = seedDir + "/catalogs/MainCatalog.json";
    nlohmann::json catalog = nlohmann::json::parse(std::ifstream(catalogPath));
    catalog["Items"].push_back({{"ItemId", "HINT_PACK"},
                                {"ItemClass", "Booster"},
                                {"VirtualCurrencyPrices", {{"GD", 10}}},
                                {"Consumable", {{"UsageCount", 3}}}});
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(catalogPath) << catalog.dump(2);
    settings.seedDir = seedDir;
  }
  // Gives null after recording the failure, so callers must assert the pointer before using it.
  // ASSERT_TRUE cannot stand here because it needs a function returning void.
  std::unique_ptr<server::AdminCommands> Admin() {
    auto admin = server::AdminCommands::Open(config, false);
    EXPECT_TRUE(admin.ok()) << (admin.ok() ? "" : admin.error().message);
    return admin.ok() ? std::move(admin.value()) : nullptr;
  }
  // Tests change files below this folder and then call ReimportSeed to have them taken in.
  std::string seedDir;
};

TEST_P(SeedAndAdmin, ConsumableItemsLoseUsesAndVanishWhenUsedUp) {
  const Player player = NewPlayer();
  const Reply bought =
      Post("/v1/player/purchase", {{"ItemId", "HINT_PACK"}, {"VirtualCurrency", "GD"}, {"Price", 10}}, player.ticket);
  ASSERT_EQ(bought.status, 200) << bought.body.dump();
  const std::string instance = bought.body["Items"][0]["ItemInstanceId"];
  EXPECT_EQ(bought.body["Items"][0]["RemainingUses"], 3);
  // 3 uses minus 2 leaves 1.
  const Reply used = Post("/v1/player/consume-item", {{"ItemInstanceId", instance}, {"ConsumeCount", 2}}, player.ticket);
  ASSERT_EQ(used.status, 200);
  EXPECT_EQ(used.body["RemainingUses"], 1);
  // Asking for 2 with 1 left is refused whole. The one use is still there, as the last consume
  // below succeeds with it.
  EXPECT_EQ(Post("/v1/player/consume-item", {{"ItemInstanceId", instance}, {"ConsumeCount", 2}}, player.ticket).code(),
            4036);
  const Player other = NewPlayer();
  EXPECT_EQ(Post("/v1/player/consume-item", {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, other.ticket).code(),
            4032)
      << "another player's instance is not found";
  ASSERT_EQ(Post("/v1/player/consume-item", {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, player.ticket).status,
            200);
  // The last use takes the instance out of the inventory; it does not stay with zero uses.
  EXPECT_TRUE(Post("/v1/player/inventory", nlohmann::json::object(), player.ticket).body["Inventory"].empty());
}

TEST_P(SeedAndAdmin, AdminGrantsChargesAndShowsTheLedger) {
  const Player player = NewPlayer();
  auto admin = Admin();
  ASSERT_TRUE(admin);
  auto granted = admin->ChangeBalance(player.id, "GD", 50, "support ticket 12");
  ASSERT_TRUE(granted.ok()) << granted.error().message;
  // A new player starts with 1000 GD here, so 50 more give 1050. The balance is read through the
  // service, while the change went through the admin object.
  EXPECT_EQ(Balance(player, "GD"), 1050) << "the running service sees the change";
  // One more than the 10 EG at which the shipped seed stops recharging, so the charge must fail
  // and not push the balance below zero.
  auto overdrawn = admin->ChangeBalance(player.id, "EG", -11, "");
  ASSERT_FALSE(overdrawn.ok());
  EXPECT_EQ(overdrawn.error().code, server::ErrorCode::InsufficientFunds);
  // An unknown player and an unknown currency are both errors; neither creates a new row to hold
  // the amount.
  EXPECT_FALSE(admin->ChangeBalance("NOSUCHPLAYER", "GD", 5, "").ok());
  EXPECT_FALSE(admin->ChangeBalance(player.id, "XX", 5, "").ok());
  auto shown = admin->ShowPlayer(player.id, 10);
  ASSERT_TRUE(shown.ok());
  EXPECT_NE(shown->find("GD 1050"), std::string::npos) << *shown;
  EXPECT_NE(shown->find("admin (support ticket 12)"), std::string::npos) << *shown;
  auto listed = admin->ListPlayers(100);
  ASSERT_TRUE(listed.ok());
  EXPECT_NE(listed->find(player.id), std::string::npos);
}

TEST_P(SeedAndAdmin, ShownTextsCannotForgeLinesInTheOperatorsTerminal) {
  const Player player = NewPlayer();
  auto admin = Admin();
  ASSERT_TRUE(admin);
  // The reason holds a line break followed by text shaped like a ledger row, then an escape
  // sequence that erases a terminal line. Printed raw, it would look like a grant of 99999 GD.
  const std::string forged = "refund\n  2024-03-12T10:00:00.000Z  GD +99999 -> 99999  admin\x1b[2K";
  ASSERT_TRUE(admin->ChangeBalance(player.id, "GD", 5, forged).ok());
  auto shown = admin->ShowPlayer(player.id, 10);
  ASSERT_TRUE(shown.ok());
  EXPECT_EQ(shown->find("99999 -> 99999  admin\x1b"), std::string::npos) << *shown;
  // The control characters must appear as the visible texts \n and \x1b, keeping the whole reason
  // on one line inside its brackets.
  EXPECT_NE(shown->find("(refund\\n  2024-03-12T10:00:00.000Z  GD +99999 -> 99999  admin\\x1b[2K)"), std::string::npos)
      << *shown;
  EXPECT_EQ(shown->find("\n  2024-03-12T10:00:00.000Z  GD +99999"), std::string::npos) << "no forged row";
}

TEST_P(SeedAndAdmin, ReimportReplacesTheTitleConfigurationForTheNextStart) {
  // Written with line breaks and indentation on purpose: the service is expected to return the
  // same JSON in compact form with its keys in the same order.
  std::ofstream(seedDir + "/titledata/UpdateConfig.json") << "{\n  \"updateType\": 0,\n  \"latestVersion\": \"2.0.0\"\n}\n";
  auto admin = Admin();
  ASSERT_TRUE(admin);
  ASSERT_TRUE(admin->ReimportSeed().ok());
  admin.reset();
  // The value is read after a restart, so the test makes no claim about a service that is already
  // running.
  Restart();
  const Player player = NewPlayer();
  EXPECT_EQ(Post("/v1/title/data", {{"Keys", {"UpdateConfig"}}}, player.ticket).body["Data"]["UpdateConfig"],
            R"({"updateType":0,"latestVersion":"2.0.0"})");
}

TEST_P(SeedAndAdmin, ABrokenSeedIsRefusedWholeAndTheStoredOneStays) {
  // A store item without a catalog item.
  const std::string storePath = seedDir + "/stores/DEFAULT_STORE.json";
  nlohmann::json store = nlohmann::json::parse(std::ifstream(storePath));
  store["Items"].push_back({{"ItemId", "GHOST"}, {"VirtualCurrencyPrices", {{"GD", 1}}}});
  std::ofstream(storePath) << store.dump();
  // Spoils the very entry that is read back below, so a partly stored seed would show there.
  std::ofstream(seedDir + "/titledata/UpdateConfig.json") << "{not json";
  auto admin = Admin();
  ASSERT_TRUE(admin);
  EXPECT_FALSE(admin->ReimportSeed().ok());
  const Player player = NewPlayer();
  // The shipped values are still served, with updateType 1 and version 1.0.0.
  EXPECT_EQ(Post("/v1/title/data", {{"Keys", {"UpdateConfig"}}}, player.ticket).body["Data"]["UpdateConfig"],
            R"({"updateType":1,"latestVersion":"1.0.0"})");
}

// A table row that its function would refuse when a player claims it: the import fails on it,
// naming the table and the row, and the stored title stays as it was.
TEST_P(SeedAndAdmin, AGrantTableRowItsFunctionWouldRefuseFailsTheImport) {
  struct Case {
    const char* file;
    std::function<void(nlohmann::json&)> change;
    const char* named;  // the table and row the failure names
    const char* why;
  };
  const std::vector<Case> cases = {
      {"titledata/DailyRewards2.json", [](nlohmann::json& rewards) { rewards["Days"][6]["Amount"] = 2001; },
       "titledata DailyRewards2: Days row 7", "more than the 2000 addedVC grants a call"},
      {"titledata/DailyRewards2.json", [](nlohmann::json& rewards) { rewards["Days"][1]["Reward"] = "TR"; },
       "titledata DailyRewards2: Days row 2", "pays TR, which addedVC does not grant"},
      {"titledata/DailyRewards2.json", [](nlohmann::json& rewards) { rewards["Streaks"][1]["AmountReward"] = 51; },
       "titledata DailyRewards2: Streaks row 2", "more than the 50 addedVC grants a call"},
      {"titledata/DailyRewards2.json", [](nlohmann::json& rewards) { rewards["Days"][0]["Amount"] = 0; },
       "titledata DailyRewards2: Days row 1", "a whole amount from 1"},
      {"titledata/EventsGame.json", [](nlohmann::json& events) { events["listEvents"][0]["rewardTLE"] = 25001; },
       "titledata EventsGame: listEvents row 1", "more than the 25000 giftGold grants a call"},
      {"grants.json", [](nlohmann::json& grants) { grants["MaxAmount"]["addedVC"].erase("FB"); },
       "titledata DailyRewards2: Days row 5", "pays FB, which addedVC does not grant"},
  };
  const std::string shipped = tempDir + "/shipped";
  fs::copy(seedDir, shipped, fs::copy_options::recursive);
  auto admin = Admin();
  ASSERT_TRUE(admin);
  for (const Case& c : cases) {
    fs::remove_all(seedDir);
    fs::copy(shipped, seedDir, fs::copy_options::recursive);
    EditSeedJson(seedDir, c.file, c.change);
    const auto imported = admin->ReimportSeed();
    ASSERT_FALSE(imported.ok()) << c.named;
    EXPECT_THAT(imported.error().message, ::testing::HasSubstr(c.named));
    EXPECT_THAT(imported.error().message, ::testing::HasSubstr(c.why));
  }
  const Player player = NewPlayer();
  const auto stored = Post("/v1/title/data", {{"Keys", {"DailyRewards2"}}}, player.ticket).body["Data"]["DailyRewards2"];
  EXPECT_EQ(nlohmann::json::parse(stored.get<std::string>())["Days"][6]["Amount"], 1000);
}

// Needs neither server nor database: the folder is read and turned into a TitleConfig in memory.
TEST(SeedFolder, TheShippedSeedReadsAndEveryCurrencyIsKnown) {
  auto documents = server::SeedImporter::ReadFolder(PAIRLY_TITLE_SEED_DIR);
  ASSERT_TRUE(documents.ok()) << documents.error().message;
  auto config = server::TitleConfig::FromDocuments(*documents);
  ASSERT_TRUE(config.ok());
  for (const char* code : {"GD", "EG", "TR", "FC", "FB"}) EXPECT_NE(config->Currency(code), nullptr) << code;
  EXPECT_EQ(config->Currency("EG")->rechargeMax, 10);
  EXPECT_EQ(config->Currency("EG")->rechargePeriodSeconds, 600);
  ASSERT_NE(config->FindStore("DEFAULT_STORE"), nullptr);
  EXPECT_EQ(config->primaryCatalog(), "MainCatalog");
  EXPECT_NE(config->Statistic("LeaderboardEvent"), nullptr);
}

TEST(SeedFolder, ACurrencyAmountThatIsNoWholeAmountIsRefused) {
  auto shipped = server::SeedImporter::ReadFolder(PAIRLY_TITLE_SEED_DIR);
  ASSERT_TRUE(shipped.ok()) << shipped.error().message;
  // Two numbers far outside 64 bits, a fraction, a number written as text, and 2^64 - 1, which
  // fits an unsigned 64-bit integer but not a signed one.
  for (const char* deposit : {"1e30", "-1e30", "2.5", "\"10\"", "18446744073709551615"}) {
    // A fresh copy for each round, in which only the currencies document is replaced, for example
    // by [{"Code":"GD","InitialDeposit":2.5}].
    auto documents = *shipped;
    for (auto& document : documents) {
      if (document.kind != "currencies") continue;
      document.body = std::string(R"([{"Code":"GD","InitialDeposit":)") + deposit + "}]";
    }
    auto config = server::TitleConfig::FromDocuments(documents);
    ASSERT_FALSE(config.ok()) << deposit;
    // The message is checked too, because the shortened currency list could otherwise be refused
    // for some other reason without the test noticing.
    EXPECT_THAT(config.error().message, ::testing::HasSubstr("whole amounts")) << deposit;
  }
}

// Applies to the TEST_P cases of the fixture; the plain SeedFolder tests run once, without a
// backend.
PAIRLY_BOTH_BACKENDS(SeedAndAdmin);

}  // namespace
}  // namespace pairly_test

// A title imported while servers run reaches every server on the database: each watches the stored
// title revision and reloads, a broken stored title leaves the configuration in use, and the
// revision's table arrives by the schema upgrade on both databases.
#include <chrono>
#include <filesystem>

#include "PostgresCluster.h"
#include "SeedCopy.h"
#include "Server/Admin/AdminCommands.h"
#include "Server/Seed/SeedImporter.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Storage/Schema.h"
#include "ServerFixture.h"
#include "WaitUntil.h"

namespace pairly_test {
namespace {

std::unique_ptr<server::DbPool> OpenPool(const std::string& url) {
  auto database = server::OpenDatabase(url);
  EXPECT_TRUE(database.ok());
  if (!database) return nullptr;
  return std::make_unique<server::DbPool>(std::shared_ptr<server::Database>(std::move(database.value())), 2);
}

constexpr std::int64_t kOldPrice = 1500;
constexpr std::int64_t kNewPrice = 700;  // within a new player's gold

class TitleReload : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    seed = CopyShippedSeed(tempDir);
    settings.seedDir = seed;
    settings.titleCheckInterval = std::chrono::milliseconds(20);
  }
  void SetPrice(std::int64_t price) {
    EditSeedJson(seed, "catalogs/MainCatalog.json", [&](nlohmann::json& catalog) {
      for (nlohmann::json& item : catalog["Items"]) {
        if (item["ItemId"] == "BC_BLUE") item["VirtualCurrencyPrices"]["GD"] = price;
      }
    });
  }
  void ImportThroughAdmin() {
    auto admin = server::AdminCommands::Open(config, false);
    ASSERT_TRUE(admin.ok()) << admin.error().message;
    auto imported = admin.value()->ReimportSeed();
    ASSERT_TRUE(imported.ok()) << imported.error().message;
  }
  static int BuyBlue(server::HttpClient& on, const Player& player, std::int64_t price) {
    const nlohmann::json body = {{"ItemId", "BC_BLUE"}, {"VirtualCurrency", "GD"}, {"Price", price}};
    auto reply = on.Send("POST", "/v1/player/purchase", body.dump(), player.ticket);
    if (!reply) return 0;
    const nlohmann::json answer = reply->Json();
    return reply->status == 200 || !answer.is_object() ? reply->status : answer.value("code", reply->status);
  }
  std::string seed;
};

TEST_P(TitleReload, AnImportedPriceIsServedByEveryServerOnTheDatabase) {
  server::Server second(config);
  ASSERT_TRUE(second.Start().ok());
  server::HttpClient secondClient("127.0.0.1", second.port());
  const Player first = NewPlayer();
  const Player other = NewPlayer();
  ASSERT_EQ(BuyBlue(*client, first, kNewPrice), 4033);
  ASSERT_EQ(BuyBlue(secondClient, other, kNewPrice), 4033);

  SetPrice(kNewPrice);
  ImportThroughAdmin();
  // No restart: each server takes the new price on its own, and neither refuses it.
  EXPECT_TRUE(WaitUntil([&] { return BuyBlue(*client, first, kNewPrice) != 4033; }));
  EXPECT_TRUE(WaitUntil([&] { return BuyBlue(secondClient, other, kNewPrice) != 4033; }));
  EXPECT_EQ(Balance(first, "GD"), 1000 - kNewPrice);
  EXPECT_EQ(Balance(other, "GD"), 1000 - kNewPrice);
  EXPECT_EQ(BuyBlue(secondClient, NewPlayer(), kOldPrice), 4033) << "the old price is gone on the second server";
}

TEST_P(TitleReload, ABrokenStoredTitleKeepsTheConfigurationInUse) {
  {
    auto pool = OpenPool(config.DatabaseUrl());
    ASSERT_TRUE(pool->RunScript("UPDATE title_documents SET body = '{not json' WHERE kind = 'catalog'").ok());
    ASSERT_TRUE(pool->RunScript("UPDATE title_revision SET revision = revision + 1").ok());
    // What the watcher does each time: the broken revision is refused, and refused again
    // without replacing what is in use.
    server::TitleConfigHolder holder;
    ASSERT_FALSE(holder.ReloadIfChanged(*pool).ok());
    const auto kept = holder.Get();
    auto again = holder.ReloadIfChanged(*pool);
    ASSERT_FALSE(again.ok());
    EXPECT_NE(again.error().message.find("not a valid configuration"), std::string::npos) << again.error().message;
    EXPECT_EQ(holder.Get(), kept);
  }
  const server::Status reloaded = service->ReloadTitle();
  ASSERT_FALSE(reloaded.ok());
  EXPECT_NE(reloaded.error().message.find("the current one stays"), std::string::npos) << reloaded.error().message;
  const Player player = NewPlayer();
  EXPECT_EQ(BuyBlue(*client, player, kNewPrice), 4033) << "the catalog in use still has the old price";

  // The next good import is taken as usual.
  SetPrice(kNewPrice);
  ImportThroughAdmin();
  EXPECT_TRUE(WaitUntil([&] { return BuyBlue(*client, player, kNewPrice) != 4033; }));
  EXPECT_EQ(Balance(player, "GD"), 1000 - kNewPrice);
}

PAIRLY_BOTH_BACKENDS(TitleReload);

// A database from before the title revision: the upgrade adds it, and imports bump it.
using TitleRevisionUpgrade = EmptyDatabaseTest;

TEST_P(TitleRevisionUpgrade, TheUpgradeKeepsTheStoredTitleAndImportsBumpItsRevision) {
  auto documents = server::SeedImporter::ReadFolder(PAIRLY_TITLE_SEED_DIR);
  ASSERT_TRUE(documents.ok());
  auto pool = OpenPool(url);
  ASSERT_TRUE(server::Schema::Migrate(*pool, 2).ok());
  const server::Status stored = pool->Transact(server::TxMode::Write, [&](server::DbConnection& db) -> server::Status {
    for (const server::TitleDocument& document : *documents) {
      auto inserted = db.Run("title.insert", {document.kind, document.name, document.position, document.body});
      if (!inserted) return inserted.error();
    }
    return server::Ok{};
  });
  ASSERT_TRUE(stored.ok()) << stored.error().message;

  const server::Status upgraded = server::Schema::Migrate(*pool);
  ASSERT_TRUE(upgraded.ok()) << upgraded.error().message;
  EXPECT_EQ(server::Schema::Version(*pool).value(), server::Schema::kCurrentVersion);
  server::TitleConfigHolder holder;
  ASSERT_TRUE(holder.Reload(*pool).ok());
  EXPECT_EQ(holder.revision(), 1);
  EXPECT_NE(holder.Get()->Currency("GD"), nullptr) << "the title stored before the upgrade is read";
  EXPECT_EQ(holder.ReloadIfChanged(*pool).value(), false);

  ASSERT_TRUE(server::SeedImporter::Import(*pool, PAIRLY_TITLE_SEED_DIR).ok());
  EXPECT_EQ(server::SeedImporter::StoredRevision(*pool).value(), 2);
  EXPECT_EQ(holder.ReloadIfChanged(*pool).value(), true);
  EXPECT_EQ(holder.revision(), 2);
}

INSTANTIATE_TEST_SUITE_P(Storage, TitleRevisionUpgrade, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace pairly_test

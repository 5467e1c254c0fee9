// Free text players send (user data values, ledger reasons) comes back byte for byte on both
// databases, a NUL character and all; and a database written before such texts were kept exactly
// reads the same after the upgrade.
#include <unistd.h>

#include <filesystem>

#include "PostgresCluster.h"
#include "Server/Storage/DbPool.h"
#include "Server/Storage/Schema.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

using namespace std::string_literals;

// Sends awkward texts through the service and reads them back, values over HTTP and ledger reasons
// straight from the database, to show that storage alters no byte. A second suite writes rows
// under schema version 1, migrates, and expects the same texts. OpenPool and Reasons serve both
// suites. The s suffix keeps the NUL characters, since a plain literal would end at the first one:
// "before\0after"s has 12 characters, not 6. The last text holds literal backslashes, which an
// escaping scheme could confuse with its own.
const std::string kTexts[] = {"before\0after"s, "\0"s, "tab\tnewline\n\x01 end\0"s, "caf\xC3\xA9 \\x00 \\\\"s};

// Opens a pool beside the service's own, with 2 as its size. A database that does not open is
// recorded as a failure and gives null.
std::unique_ptr<server::DbPool> OpenPool(const std::string& url) {
  auto database = server::OpenDatabase(url);
  EXPECT_TRUE(database.ok());
  if (!database) return nullptr;
  return std::make_unique<server::DbPool>(std::shared_ptr<server::Database>(std::move(database.value())), 2);
}

// Reads the player's ledger rows directly, newest first, and keeps column 4, the reason.
std::vector<std::string> Reasons(const std::string& url, const std::string& playerId) {
  auto pool = OpenPool(url);
  auto rows = pool->Transact(server::TxMode::Read, [&](server::DbConnection& db) {
    return db.Run("ledger.forPlayer", {playerId, std::int64_t{100}});
  });
  EXPECT_TRUE(rows.ok());
  std::vector<std::string> reasons;
  if (rows) {
    for (const auto& row : rows->rows) reasons.push_back(row.Text(4));
  }
  return reasons;
}

using ExactText = ServerTest;

TEST_P(ExactText, UserDataAndLedgerReasonsComeBackByteForByte) {
  const Player player = NewPlayer();
  for (const std::string& text : kTexts) {
    // The JSON dump escapes control characters, so a failing text can be read in the output even
    // when it holds a NUL.
    SCOPED_TRACE(nlohmann::json(text).dump());
    ASSERT_EQ(Post("/v1/player/data/update", {{"Data", {{"NOTE", text}}}}, player.ticket).status, 200);
    const Reply read = Post("/v1/player/data/get", nlohmann::json::object(), player.ticket);
    EXPECT_EQ(read.body["Data"]["NOTE"]["Value"], text);

    // Each round adds a ledger row, so only the front entry belongs to the current text; the older
    // rows stay behind it.
    ASSERT_EQ(Run(player, "giftGold", {{"amount", 1}, {"reason", text}}).status, 200);
    const std::vector<std::string> reasons = Reasons(config.DatabaseUrl(), player.id);
    ASSERT_FALSE(reasons.empty());
    EXPECT_EQ(reasons.front(), text) << "the newest ledger row keeps the reason exactly";
  }
}

PAIRLY_BOTH_BACKENDS(ExactText);

// Texts written by the schema before the upgrade read the same after it.
using StorageUpgrade = EmptyDatabaseTest;

TEST_P(StorageUpgrade, TextsStoredBeforeTheUpgradeReadTheSameAfterIt) {
  const std::string value = R"({"a":"caf\u00e9 \\ x"})";
  const std::string reason = "CAMPAIGN REWARDS \xC3\xA9";
  {
    // The old pool lives only in this block, so it is gone before the upgrade opens its own. The
    // second argument holds the schema at version 1.
    auto old = OpenPool(url);
    ASSERT_TRUE(server::Schema::Migrate(*old, 1).ok());
    // The return type is spelled out because the lambda returns either an error or Ok, which are
    // different types.
    const server::Status written = old->Transact(server::TxMode::Write, [&](server::DbConnection& db) -> server::Status {
      for (auto [statement, params] :
           {std::pair{"player.insert", server::DbParams{std::string("P"), std::string("E"), std::int64_t{kStartMs}}},
            std::pair{"userdata.upsert", server::DbParams{std::string("P"), std::string("K"), value, std::int64_t{1}}},
            std::pair{"ledger.insert", server::DbParams{std::string("P"), std::string("GD"), std::int64_t{5},
                                                        std::int64_t{5}, std::string("admin"), reason, std::int64_t{1}}}}) {
        // Stops at the first failing statement and passes its error out, so the assertion below
        // can print the message.
        if (auto done = db.Run(statement, params); !done) return done.error();
      }
      return server::Ok{};
    });
    ASSERT_TRUE(written.ok()) << written.error().message;
  }
  auto upgraded = OpenPool(url);
  // Without a target the migration runs to the current version, which the check on Version
  // confirms before any text is compared.
  ASSERT_TRUE(server::Schema::Migrate(*upgraded).ok());
  auto version = server::Schema::Version(*upgraded);
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(version.value(), server::Schema::kCurrentVersion);
  auto rows = upgraded->Transact(server::TxMode::Read,
                                 [](server::DbConnection& db) { return db.Run("userdata.forPlayer", {std::string("P")}); });
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->rows.size(), 1u);
  EXPECT_EQ(rows->front().Text(1), value);
  // Releases this pool before Reasons opens another on the same database.
  upgraded.reset();
  EXPECT_EQ(Reasons(url, "P"), std::vector<std::string>{reason});
}

// Runs the suite on SQLite and on PostgreSQL; BackendName supplies the suffix that tells the two
// runs apart.
INSTANTIATE_TEST_SUITE_P(Storage, StorageUpgrade, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace pairly_test

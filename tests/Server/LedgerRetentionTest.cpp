// The operator's retention of the ledger: old rows go into a file, each player's old rows of a
// currency fold into one, and every balance still equals its ledger's sum row by row, also for
// the rows the service writes afterwards.
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "Server/Admin/AdminCommands.h"
#include "Server/Storage/DbPool.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

struct LedgerRow {
  std::string code;
  std::int64_t delta = 0;
  std::int64_t after = 0;
};

class LedgerRetention : public ServerTest {
 protected:
  std::unique_ptr<server::AdminCommands> Admin() {
    auto admin = server::AdminCommands::Open(config, false);
    EXPECT_TRUE(admin.ok()) << admin.error().message;
    return admin.ok() ? std::move(admin.value()) : nullptr;
  }
  std::vector<LedgerRow> Ledger(const std::string& playerId) {
    auto database = server::OpenDatabase(config.DatabaseUrl());
    EXPECT_TRUE(database.ok());
    server::DbPool pool(std::shared_ptr<server::Database>(std::move(database.value())), 1);
    auto rows = pool.Transact(server::TxMode::Read,
                              [&](server::DbConnection& db) { return db.Run("ledger.inOrder", {playerId}); });
    EXPECT_TRUE(rows.ok());
    std::vector<LedgerRow> ledger;
    for (const auto& row : rows->rows) ledger.push_back({row.Text(0), row.Int(1), row.Int(2)});
    return ledger;
  }
  // Each currency's deltas, added up row by row, give that row's balance after, and the last one
  // the balance the service answers.
  void ExpectLedgerAddsUp(const Player& player) {
    std::map<std::string, std::int64_t> running;
    for (const LedgerRow& row : Ledger(player.id)) {
      running[row.code] += row.delta;
      EXPECT_EQ(running[row.code], row.after) << player.id << " " << row.code;
    }
    for (const auto& [code, sum] : running) EXPECT_EQ(Balance(player, code), sum) << player.id << " " << code;
  }
  std::vector<nlohmann::json> Lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
};

TEST_P(LedgerRetention, OldRowsMoveToTheFileAndEveryBalanceStillAddsUp) {
  std::vector<Player> players{NewPlayer(), NewPlayer(), NewPlayer()};
  auto admin = Admin();
  ASSERT_TRUE(admin);
  // Ten days of grants and charges, one a day per player and currency.
  for (int day = 0; day < 10; ++day) {
    clock->AdvanceMs(kDayMs);
    for (const Player& player : players) {
      ASSERT_TRUE(admin->ChangeBalance(player.id, "GD", 10 * (day + 1), "daily").ok());
      ASSERT_TRUE(admin->ChangeBalance(player.id, "FC", 3, "fragments").ok());
      if (day % 3 == 2) {
        ASSERT_TRUE(admin->ChangeBalance(player.id, "GD", -5, "spent").ok());
      }
    }
  }
  for (Player& player : players) player = NewPlayer("device-" + std::to_string(&player - players.data() + 1));
  std::map<std::string, std::size_t> rowsBefore;
  for (const Player& player : players) rowsBefore[player.id] = Ledger(player.id).size();
  const std::map<std::string, std::int64_t> gold{{players[0].id, Balance(players[0], "GD")}};

  const std::string file = tempDir + "/ledger-archive.jsonl";
  auto archived = admin->ArchiveLedger(5, file);  // keeps the last five days
  ASSERT_TRUE(archived.ok()) << archived.error().message;
  EXPECT_NE(archived.value().find("3 player(s)"), std::string::npos) << archived.value();

  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const auto lines = Lines(file);
  ASSERT_FALSE(lines.empty());
  std::size_t removed = 0;
  for (const Player& player : players) {
    ExpectLedgerAddsUp(player);
    removed += rowsBefore[player.id] - Ledger(player.id).size();
  }
  EXPECT_EQ(Balance(players[0], "GD"), gold.at(players[0].id));
  // Every archived row is in the file once; one row per player and currency stands for them.
  std::set<std::int64_t> ids;
  std::set<std::pair<std::string, std::string>> groups;
  for (const auto& line : lines) {
    EXPECT_TRUE(ids.insert(line["id"].get<std::int64_t>()).second);
    groups.insert({line["player"].get<std::string>(), line["currency"].get<std::string>()});
    EXPECT_LT(line["created_at_ms"].get<std::int64_t>(), clock->NowMs() - 5 * kDayMs);
  }
  EXPECT_EQ(lines.size(), removed + groups.size());
  EXPECT_NE(archived.value().find("archived " + std::to_string(lines.size()) + " ledger row(s)"), std::string::npos);

  // Again with the same cut-off: nothing is left to move.
  auto again = admin->ArchiveLedger(5, tempDir + "/again.jsonl");
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_NE(again.value().find("archived 0 ledger row(s)"), std::string::npos) << again.value();
  EXPECT_TRUE(Lines(tempDir + "/again.jsonl").empty());

  // The service goes on writing after the folded rows, and the ledger still adds up.
  ASSERT_EQ(Run(players[1], "giftGold", {{"amount", 25}, {"reason", "after the archive"}}).status, 200);
  ExpectLedgerAddsUp(players[1]);
}

TEST_P(LedgerRetention, RefusesAnExistingFileAndAKeepOfLessThanADay) {
  auto admin = Admin();
  ASSERT_TRUE(admin);
  const std::string file = tempDir + "/kept.jsonl";
  std::ofstream(file) << "the operator's own file\n";
  auto existing = admin->ArchiveLedger(30, file);
  ASSERT_FALSE(existing.ok());
  EXPECT_NE(existing.error().message.find("Will not overwrite"), std::string::npos) << existing.error().message;
  std::ifstream in(file);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "the operator's own file");
  EXPECT_FALSE(admin->ArchiveLedger(0, tempDir + "/none.jsonl").ok());
}

PAIRLY_BOTH_BACKENDS(LedgerRetention);

}  // namespace
}  // namespace pairly_test

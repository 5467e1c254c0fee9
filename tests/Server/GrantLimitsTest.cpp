// Grants by server functions are bounded by the title's grant rules: per call, per function and
// currency, at most what the game itself ever sends (larger cheat amounts only in a cheat-enabled
// title), and so many grants per player a minute. Refusals are clear errors that change nothing,
// and the operator's audit lists them with the players whose grants add up to too much.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "Server/Admin/AdminCommands.h"
#include "Server/Storage/DbPool.h"
#include "SeedCopy.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

struct GrantCase {
  const char* function;
  nlohmann::json arguments;
  const char* currency;
  bool granted;
};

// The largest amount each legitimate caller sends passes; one more, or a cheat's amount, does not.
const GrantCase kShippedTitle[] = {
    {"giftGold", {{"amount", 25000}, {"reason", "SEASONAL REWARDS OPTIONAL CHOOSED"}}, "GD", true},
    {"giftGold", {{"amount", 25001}, {"reason", ""}}, "GD", false},
    {"giftGold", {{"amount", 1000000}, {"reason", "CheatsMenu"}}, "GD", false},
    {"giftGold", {{"amount", 2147483647}, {"reason", ""}}, "GD", false},
    {"addTrophy", {{"amount", 100}, {"reason", ""}}, "TR", true},
    {"addTrophy", {{"amount", 101}, {"reason", ""}}, "TR", false},
    {"addedVC", {{"amount", 2000}, {"currency", "GD"}}, "GD", true},
    {"addedVC", {{"amount", 2001}, {"currency", "GD"}}, "GD", false},
    {"addedVC", {{"amount", 10}, {"currency", "EG"}}, "EG", true},
    {"addedVC", {{"amount", 11}, {"currency", "EG"}}, "EG", false},
    {"addedVC", {{"amount", 50}, {"currency", "FC"}}, "FC", true},
    {"addedVC", {{"amount", 500}, {"currency", "FC"}}, "FC", false},
    {"addedVC", {{"amount", 100}, {"currency", "FB"}}, "FB", true},
    {"addedVC", {{"amount", 500}, {"currency", "FB"}}, "FB", false},
    {"addedVC", {{"amount", 1}, {"currency", "TR"}}, "TR", false},
};

const GrantCase kCheatTitle[] = {
    {"giftGold", {{"amount", 1000000}, {"reason", "CheatsMenu"}}, "GD", true},
    {"giftGold", {{"amount", 1000001}, {"reason", "CheatsMenu"}}, "GD", false},
    {"addedVC", {{"amount", 500}, {"currency", "FC"}}, "FC", true},
    {"addedVC", {{"amount", 500}, {"currency", "FB"}}, "FB", true},
    {"addedVC", {{"amount", 501}, {"currency", "FB"}}, "FB", false},
    {"addTrophy", {{"amount", 101}, {"reason", ""}}, "TR", false},
};

class GrantLimits : public ServerTest {
 protected:
  void CheckCases(const GrantCase* begin, const GrantCase* end) {
    const Player player = NewPlayer();
    for (const GrantCase* c = begin; c != end; ++c) {
      SCOPED_TRACE(std::string(c->function) + " " + c->arguments.dump());
      const std::int64_t before = Balance(player, c->currency);
      const Reply reply = Run(player, c->function, c->arguments);
      const std::int64_t amount = c->arguments["amount"];
      if (c->granted) {
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        EXPECT_EQ(Balance(player, c->currency), before + amount);
      } else {
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.code(), 4042);
        EXPECT_EQ(reply.body["error"], "GrantTooLarge");
        EXPECT_NE(reply.body["errorMessage"].get<std::string>().find(c->function), std::string::npos)
            << reply.body.dump();
        EXPECT_EQ(Balance(player, c->currency), before) << "a refused grant changes nothing";
      }
      clock->AdvanceSeconds(60);  // keep clear of the rate limit
    }
  }

  std::string Audit(std::int64_t hours) {
    auto admin = server::AdminCommands::Open(config, false);
    EXPECT_TRUE(admin.ok());
    if (!admin) return {};
    auto report = admin.value()->AuditGrants(hours, 100);
    EXPECT_TRUE(report.ok());
    return report.ok() ? report.value() : std::string();
  }
};

TEST_P(GrantLimits, EachCallGrantsAtMostWhatTheGameSends) { CheckCases(std::begin(kShippedTitle), std::end(kShippedTitle)); }

TEST_P(GrantLimits, APlayerReceivesAtMostThirtyGrantsAMinute) {
  const Player player = NewPlayer();
  const Player other = NewPlayer();
  for (int i = 0; i < 30; ++i) ASSERT_EQ(Run(player, "giftGold", {{"amount", 1}, {"reason", ""}}).status, 200) << i;
  const Reply refused = Run(player, "addedVC", {{"amount", 1}, {"currency", "FC"}});
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.code(), 4043);
  EXPECT_EQ(refused.body["error"], "GrantRateLimited");
  EXPECT_EQ(refused.retryAfter, "60") << "the seconds left of the counted minute";
  EXPECT_EQ(Balance(player, "FC"), 0);
  EXPECT_EQ(Run(player, "substractVC", {{"amount", 5}, {"currency", "GD"}}).status, 200) << "charges are not limited";
  EXPECT_EQ(Run(other, "giftGold", {{"amount", 1}, {"reason", ""}}).status, 200) << "the limit is per player";
  clock->AdvanceSeconds(61);
  EXPECT_EQ(Run(player, "giftGold", {{"amount", 1}, {"reason", ""}}).status, 200) << "a minute later grants go on";
  EXPECT_EQ(Balance(player, "GD"), 1000 + 30 - 5 + 1);
}

TEST_P(GrantLimits, GrantsAtOnceStillStopAtTheLimit) {
  const Player player = NewPlayer();
  std::atomic<int> granted{0};
  std::atomic<int> limited{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      server::HttpClient own("127.0.0.1", service->port());
      const nlohmann::json body = {{"FunctionName", "giftGold"}, {"FunctionParameter", {{"amount", 1}, {"reason", ""}}}};
      for (int i = 0; i < 6; ++i) {
        auto reply = own.Post("/v1/functions/execute", body, player.ticket);
        if (reply && reply->status == 200) ++granted;
        if (reply && reply->status == 429) ++limited;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(granted.load(), 30);
  EXPECT_EQ(limited.load(), 48 - 30);
  EXPECT_EQ(Balance(player, "GD"), 1030);
}

TEST_P(GrantLimits, TheAuditListsLargeTotalsAndRefusedGrants) {
  const Player heavy = NewPlayer();
  const Player light = NewPlayer();
  const Player refused = NewPlayer();
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(Run(heavy, "giftGold", {{"amount", 25000}, {"reason", "SEASONAL REWARDS OPTIONAL CHOOSED"}}).status, 200);
    clock->AdvanceSeconds(60);
  }
  ASSERT_EQ(Run(light, "giftGold", {{"amount", 25000}, {"reason", ""}}).status, 200);
  ASSERT_EQ(Run(refused, "giftGold", {{"amount", 1000000}, {"reason", "CheatsMenu"}}).code(), 4042);
  ASSERT_EQ(Run(refused, "giftGold", {{"amount", 1000000}, {"reason", "CheatsMenu"}}).code(), 4042);

  const std::string report = Audit(24);
  EXPECT_NE(report.find(heavy.id + "  GD 125000 in 5 grant(s), over 100000"), std::string::npos) << report;
  EXPECT_EQ(report.find(light.id), std::string::npos) << "25000 in a day is within the audit total\n" << report;
  EXPECT_NE(report.find(refused.id + "  giftGold GD GrantTooLarge x2, 2000000 asked in all"), std::string::npos)
      << report;

  clock->AdvanceSeconds(2 * 3600);
  const std::string lastHour = Audit(1);
  EXPECT_EQ(lastHour.find(heavy.id), std::string::npos) << lastHour;
  EXPECT_EQ(lastHour.find(refused.id), std::string::npos) << lastHour;
}

TEST_P(GrantLimits, TheAuditEscapesControlCharactersInWhatItPrints) {
  const Player player = NewPlayer();
  {
    auto database = server::OpenDatabase(config.DatabaseUrl());
    ASSERT_TRUE(database.ok());
    server::DbPool pool(std::shared_ptr<server::Database>(std::move(database.value())), 1);
    ASSERT_TRUE(pool.Transact(server::TxMode::Write, [&](server::DbConnection& db) {
                      return db.Run("refusal.insert", {player.id, std::string("gift\x1b[2J\nGold"), std::string("GD"),
                                                       std::int64_t{5}, std::string("GrantTooLarge"), kStartMs});
                    }).ok());
  }
  const std::string report = Audit(24);
  EXPECT_NE(report.find("gift\\x1b[2J\\nGold GD GrantTooLarge x1"), std::string::npos) << report;
  EXPECT_EQ(report.find('\x1b'), std::string::npos);
}

TEST_P(GrantLimits, ATitleStoredWithoutGrantRulesGetsTheSeedsAtStart) {
  const Player player = NewPlayer();
  {
    auto database = server::OpenDatabase(config.DatabaseUrl());
    ASSERT_TRUE(database.ok());
    server::DbPool pool(std::shared_ptr<server::Database>(std::move(database.value())), 1);
    ASSERT_TRUE(pool.RunScript("DELETE FROM title_documents WHERE kind = 'grants'").ok());
  }
  Restart();
  EXPECT_EQ(Run(player, "giftGold", {{"amount", 25000}, {"reason", ""}}).status, 200);
  EXPECT_EQ(Run(player, "giftGold", {{"amount", 25001}, {"reason", ""}}).code(), 4042);
}

PAIRLY_BOTH_BACKENDS(GrantLimits);

TEST(GrantAuditProgram, TheAdminCommandPrintsBothLists) {
  const std::string program = std::string(PAIRLY_BIN_DIR) + "/pairly-server";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
  char pattern[] = "/tmp/pairly-audit-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  FILE* out = popen((program + " --data-dir " + dir + " admin audit --create --hours 2 2>&1").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, out)) text += chunk;
  EXPECT_EQ(pclose(out), 0) << text;
  EXPECT_NE(text.find("(2 h)"), std::string::npos) << text;
  EXPECT_NE(text.find("players over the audit totals:\n  none\nrefused grants:\n  none\n"), std::string::npos) << text;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// The cheats menu's grants pass only where the title says cheats are on.
class CheatTitleGrants : public GrantLimits {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.seedDir = CopyShippedSeed(tempDir);
    EditSeedJson(settings.seedDir, "grants.json", [](nlohmann::json& grants) { grants["CheatsEnabled"] = true; });
  }
};

TEST_P(CheatTitleGrants, TheCheatsAmountsPassAndNothingLarger) { CheckCases(std::begin(kCheatTitle), std::end(kCheatTitle)); }

PAIRLY_BOTH_BACKENDS(CheatTitleGrants);

}  // namespace
}  // namespace pairly_test

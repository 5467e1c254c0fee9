// Grants by server functions are bounded by the title's grant rules: per call, per function and
// currency, at most what the game itself ever sends (larger cheat amounts only in a cheat-enabled
// title), and so many grants per player a minute. Refusals are clear errors that change nothing,
// and the operator's audit lists them with the players whose grants add up to too much.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "Scripts/GameVariables.h"
#include "Server/Admin/AdminCommands.h"
#include "Server/Storage/DbPool.h"
#include "SeedCopy.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

struct GrantCase {
  std::string function;
  nlohmann::json arguments;
  std::string currency;
  bool granted;
};

// The title's grant rules as shipped: the caps the cases below hold the service to are read from
// it, not copied, and GrantCallSites holds the game's own grants to them.
const nlohmann::json& ShippedGrants() {
  static const nlohmann::json grants = [] {
    std::ifstream in(std::string(PAIRLY_TITLE_SEED_DIR) + "/grants.json");
    return nlohmann::json::parse(in, nullptr, false);
  }();
  return grants;
}

nlohmann::json GrantArguments(const std::string& function, const std::string& currency, std::int64_t amount) {
  if (function == "addedVC") return {{"amount", amount}, {"currency", currency}};
  return {{"amount", amount}, {"reason", ""}};
}

// A function's cap for a currency in `rules` (MaxAmount or CheatMaxAmount); -1 when it grants none.
std::int64_t CapIn(const nlohmann::json& rules, const std::string& function, const std::string& currency) {
  if (!rules.contains(function) || !rules[function].contains(currency)) return -1;
  return rules[function][currency].get<std::int64_t>();
}

// Each cap passes and one more does not; a cheat's amount does not either, nor a currency the
// function does not grant, nor the largest amount a request can carry.
std::vector<GrantCase> ShippedTitleCases() {
  const nlohmann::json& grants = ShippedGrants();
  std::vector<GrantCase> cases;
  for (const auto& [function, caps] : grants["MaxAmount"].items()) {
    for (const auto& [currency, cap] : caps.items()) {
      const std::int64_t most = cap.get<std::int64_t>();
      cases.push_back({function, GrantArguments(function, currency, most), currency, true});
      cases.push_back({function, GrantArguments(function, currency, most + 1), currency, false});
    }
  }
  for (const auto& [function, caps] : grants["CheatMaxAmount"].items()) {
    for (const auto& [currency, cap] : caps.items()) {
      if (cap.get<std::int64_t>() <= CapIn(grants["MaxAmount"], function, currency)) continue;
      cases.push_back({function, GrantArguments(function, currency, cap.get<std::int64_t>()), currency, false});
    }
  }
  cases.push_back({"giftGold", GrantArguments("giftGold", "GD", 2147483647), "GD", false});
  cases.push_back({"addedVC", GrantArguments("addedVC", "TR", 1), "TR", false});
  return cases;
}

// In a cheat-enabled title a function's cap is the larger of its two: that passes, one more not.
std::vector<GrantCase> CheatTitleCases() {
  const nlohmann::json& grants = ShippedGrants();
  std::set<std::pair<std::string, std::string>> granted;
  for (const char* rules : {"MaxAmount", "CheatMaxAmount"}) {
    for (const auto& [function, caps] : grants[rules].items()) {
      for (const auto& [currency, cap] : caps.items()) granted.insert({function, currency});
    }
  }
  std::vector<GrantCase> cases;
  for (const auto& [function, currency] : granted) {
    const std::int64_t most = std::max(CapIn(grants["MaxAmount"], function, currency),
                                       CapIn(grants["CheatMaxAmount"], function, currency));
    cases.push_back({function, GrantArguments(function, currency, most), currency, true});
    cases.push_back({function, GrantArguments(function, currency, most + 1), currency, false});
  }
  return cases;
}

class GrantLimits : public ServerTest {
 protected:
  void CheckCases(const std::vector<GrantCase>& cases) {
    ASSERT_TRUE(ShippedGrants().is_object()) << "cannot read the shipped grants.json";
    ASSERT_FALSE(cases.empty());
    const Player player = NewPlayer();
    for (const GrantCase* c = cases.data(); c != cases.data() + cases.size(); ++c) {
      SCOPED_TRACE(c->function + " " + c->arguments.dump());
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

  // Opens the admin commands on the service's configuration and returns the report for the last
  // given hours. On failure the result is an empty string, in which a search for an absent id
  // would succeed; the failed expectations here keep such a test from passing.
  std::string Audit(std::int64_t hours) {
    auto admin = server::AdminCommands::Open(config, false);
    EXPECT_TRUE(admin.ok());
    if (!admin) return {};
    auto report = admin.value()->AuditGrants(hours, 100);
    EXPECT_TRUE(report.ok());
    return report.ok() ? report.value() : std::string();
  }
};

TEST_P(GrantLimits, EachCallGrantsAtMostWhatTheGameSends) { CheckCases(ShippedTitleCases()); }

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

// 8 threads with 6 calls each make 48 requests while the test clock is not moved. Exactly 30 may
// pass, which holds only if checking the limit and recording the grant cannot be split by another
// request.
TEST_P(GrantLimits, GrantsAtOnceStillStopAtTheLimit) {
  const Player player = NewPlayer();
  std::atomic<int> granted{0};
  std::atomic<int> limited{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      // Each thread has its own client, so the requests really overlap and the fixture's client is
      // not shared between threads.
      server::HttpClient own("127.0.0.1", service->port());
      const nlohmann::json body = {{"FunctionName", "giftGold"}, {"FunctionParameter", {{"amount", 1}, {"reason", ""}}}};
      for (int i = 0; i < 6; ++i) {
        auto reply = own.Post("/v1/functions/execute", body, player.ticket);
        // A call that fails in transport or gets another status is counted in neither total, so 30
        // and 18 together also prove that all 48 were answered as expected.
        if (reply && reply->status == 200) ++granted;
        if (reply && reply->status == 429) ++limited;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(granted.load(), 30);
  EXPECT_EQ(limited.load(), 48 - 30);
  // 1000 + 30: the wallet agrees with the number of calls reported as granted.
  EXPECT_EQ(Balance(player, "GD"), 1030);
}

TEST_P(GrantLimits, TheAuditListsLargeTotalsAndRefusedGrants) {
  const Player heavy = NewPlayer();
  const Player light = NewPlayer();
  const Player refused = NewPlayer();
  // Each gift is the largest allowed in one call, so only the sum stands out: 5 x 25000 = 125000,
  // above the audit total of 100000.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(Run(heavy, "giftGold", {{"amount", 25000}, {"reason", "SEASONAL REWARDS OPTIONAL CHOOSED"}}).status, 200);
    clock->AdvanceSeconds(60);
  }
  ASSERT_EQ(Run(light, "giftGold", {{"amount", 25000}, {"reason", ""}}).status, 200);
  // Refused calls grant nothing but are remembered. The two must appear as one line with x2 and
  // 2000000 asked.
  ASSERT_EQ(Run(refused, "giftGold", {{"amount", 1000000}, {"reason", "CheatsMenu"}}).code(), 4042);
  ASSERT_EQ(Run(refused, "giftGold", {{"amount", 1000000}, {"reason", "CheatsMenu"}}).code(), 4042);

  const std::string report = Audit(24);
  EXPECT_NE(report.find(heavy.id + "  GD 125000 in 5 grant(s), over 100000"), std::string::npos) << report;
  // Looks for the bare id, so light must appear in neither of the two lists.
  EXPECT_EQ(report.find(light.id), std::string::npos) << "25000 in a day is within the audit total\n" << report;
  EXPECT_NE(report.find(refused.id + "  giftGold GD GrantTooLarge x2, 2000000 asked in all"), std::string::npos)
      << report;

  // Two hours on, the grants and refusals all lie outside a window of one hour, so neither player
  // may be listed.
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
    // Written straight into the table, so that the function name can hold an escape byte and a
    // newline. The time kStartMs lies within the 24 hours audited below.
    ASSERT_TRUE(pool.Transact(server::TxMode::Write, [&](server::DbConnection& db) {
                      return db.Run("refusal.insert", {player.id, std::string("gift\x1b[2J\nGold"), std::string("GD"),
                                                       std::int64_t{5}, std::string("GrantTooLarge"), kStartMs});
                    }).ok());
  }
  const std::string report = Audit(24);
  // The doubled backslashes stand for visible text: the report must show \x1b and \n as
  // characters, keeping the entry on one line and sending no control sequence to a terminal.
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
  const std::int64_t cap = CapIn(ShippedGrants()["MaxAmount"], "giftGold", "GD");
  EXPECT_EQ(Run(player, "giftGold", {{"amount", cap}, {"reason", ""}}).status, 200);
  EXPECT_EQ(Run(player, "giftGold", {{"amount", cap + 1}, {"reason", ""}}).code(), 4042);
}

PAIRLY_BOTH_BACKENDS(GrantLimits);

// Runs the built program as an operator would, so it needs no fixture and no backend parameter.
TEST(GrantAuditProgram, TheAdminCommandPrintsBothLists) {
  const std::string program = std::string(PAIRLY_BIN_DIR) + "/pairly-server";
  // The program may not be part of the build; the test is then skipped rather than failed.
  if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
  // A writable array, because mkdtemp replaces the X characters in place with the name it has
  // created.
  char pattern[] = "/tmp/pairly-audit-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // The error stream is joined to the output, so that a failing run explains itself in the
  // assertion's message.
  FILE* out = popen((program + " --data-dir " + dir + " admin audit --create --hours 2 2>&1").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, out)) text += chunk;
  // pclose gives the program's wait status, and 0 means that it exited normally with code 0.
  EXPECT_EQ(pclose(out), 0) << text;
  EXPECT_NE(text.find("(2 h)"), std::string::npos) << text;
  // In a new data directory nothing has been granted or refused, so both headings must still be
  // printed, each with none beneath.
  EXPECT_NE(text.find("players over the audit totals:\n  none\nrefused grants:\n  none\n"), std::string::npos) << text;
  std::error_code ignored;
  // With an error code the removal does not throw, so a failed cleanup does not fail the test.
  std::filesystem::remove_all(dir, ignored);
}

// The cheats menu's grants pass only where the title says cheats are on.
class CheatTitleGrants : public GrantLimits {
 protected:
  // Works on a copy of the seed in the test's own directory and turns on only CheatsEnabled, so
  // every difference from the shipped title follows from that one flag.
  void Configure(server::ServerConfig& settings) override {
    settings.seedDir = CopyShippedSeed(tempDir);
    EditSeedJson(settings.seedDir, "grants.json", [](nlohmann::json& grants) { grants["CheatsEnabled"] = true; });
  }
};

TEST_P(CheatTitleGrants, TheCheatsAmountsPassAndNothingLarger) { CheckCases(CheatTitleCases()); }

PAIRLY_BOTH_BACKENDS(CheatTitleGrants);

// A grant call of the game's code (src/Scripts): CloudScriptRun("function", amount, reason) or
// CloudScriptVirtualCurrencies(currency, "function", amount, reason).
struct GrantCall {
  std::string where;
  std::string function;
  std::string currency;  // "GD", or the expression the call is given
  std::string amount;    // the expression the call is given
};

// The arguments of the call whose opening parenthesis is at `open`, trimmed.
std::vector<std::string> ArgumentsAt(const std::string& code, std::size_t open) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  for (std::size_t i = open + 1; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const std::size_t end = code.find('"', i + 1);
      arguments.back() += code.substr(i, end - i + 1);
      i = end;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    if ((c == ')' || c == '}' || c == ']') && depth-- == 0) break;
    if (c == ',' && depth == 0) {
      arguments.emplace_back();
      continue;
    }
    arguments.back() += c;
  }
  for (std::string& argument : arguments) {
    argument.erase(0, argument.find_first_not_of(" \n"));
    argument.erase(argument.find_last_not_of(" \n") + 1);
  }
  return arguments;
}

std::string Unquoted(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
}

std::vector<GrantCall> GameGrantCalls() {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(PAIRLY_TITLE_SEED_DIR).parent_path().parent_path();
  const nlohmann::json& rules = ShippedGrants()["MaxAmount"];
  std::vector<GrantCall> calls;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src/Scripts")) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    const std::string code{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string file = fs::relative(entry.path(), root).string();
    for (const std::string call : {"CloudScriptRun(", "CloudScriptVirtualCurrencies("}) {
      for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
        if (at > 0 && code[at - 1] == ':') continue;  // its definition
        const auto arguments = ArgumentsAt(code, at + call.size() - 1);
        const std::string where = file + ":" + std::to_string(1 + std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        if (call == "CloudScriptRun(" && arguments.size() >= 2) {
          const std::string function = Unquoted(arguments[0]);
          // A function that grants one currency grants that one.
          const std::string currency = rules.contains(function) && rules[function].size() == 1 ? rules[function].begin().key() : "";
          calls.push_back({where, function, currency, arguments[1]});
        } else if (arguments.size() >= 3) {
          std::string currency = arguments[0];
          if (const auto colons = currency.rfind("Currencies::"); colons != std::string::npos) currency = currency.substr(colons + 12);
          calls.push_back({where, Unquoted(arguments[1]), currency, arguments[2]});
        }
      }
    }
  }
  return calls;
}

// The value of a whole-number amount the code gives: a number, or one of GameVariables' constants.
std::optional<std::int64_t> ConstantAmount(const std::string& amount) {
  if (!amount.empty() && amount.find_first_not_of("0123456789") == std::string::npos) return std::stoll(amount);
  const std::string prefix = "GameVariables::";
  if (amount.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string name = amount.substr(prefix.size());
  if (name == "ADS_REWARDS") return pairly::GameVariables::ADS_REWARDS;
  if (name == "OPTIONAL_REWARD") return pairly::GameVariables::OPTIONAL_REWARD;
  return std::nullopt;
}

// Every grant the game's code makes with a fixed amount fits the shipped title's cap for it, and
// the cheats' grants fit the cheat-enabled title's; amounts taken from the title's tables are
// checked as the seed is imported.
TEST(GrantCallSites, TheGamesFixedGrantsFitTheTitlesCaps) {
  ASSERT_TRUE(ShippedGrants().is_object()) << "cannot read the shipped grants.json";
  const nlohmann::json& grants = ShippedGrants();
  const auto calls = GameGrantCalls();
  std::size_t fixed = 0;
  for (const GrantCall& call : calls) {
    if (!grants["MaxAmount"].contains(call.function)) continue;  // a charge, not a grant
    SCOPED_TRACE(call.where + ": " + call.function + " " + call.currency + " " + call.amount);
    const auto amount = ConstantAmount(call.amount);
    if (!amount) continue;
    ++fixed;
    const bool cheat = call.where.find("/Cheats.cpp") != std::string::npos;
    std::int64_t cap = CapIn(grants["MaxAmount"], call.function, call.currency);
    if (cheat) cap = std::max(cap, CapIn(grants["CheatMaxAmount"], call.function, call.currency));
    EXPECT_GE(cap, 0) << "the title grants no " << call.currency << " by " << call.function;
    EXPECT_LE(*amount, cap);
  }
  EXPECT_GE(fixed, 3u) << "the game's grant calls were not found";
}

}  // namespace
}  // namespace pairly_test

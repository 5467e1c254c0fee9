// The operator console's API on the real server: no answer without a session, the cookie's
// flags, the strict headers, the CSRF token on every change, roles checked on the server, limited
// sign-ins, sessions that end, and putting a player right through the wallet with its trail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Server/Admin/AdminCommands.h"
#include "Server/Client/HttpClient.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

struct Session {
  std::string cookie;  // "pairly_console=..."
  std::string csrf;
};

class ConsoleTest : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.console.enabled = true;
    settings.passwordLimits.failuresPerAccount = 3;
  }

  void AddOperator(const std::string& name, const std::string& role) {
    auto admin = server::AdminCommands::Open(config, false);
    ASSERT_TRUE(admin.ok()) << admin.error().message;
    auto added = admin.value()->AddOperator(name, role, "password-of-" + name);
    ASSERT_TRUE(added.ok()) << added.error().message;
  }

  server::HttpReply Call(const std::string& method, const std::string& target, const std::string& body = {},
                         const server::HttpHeaders& headers = {}) {
    auto reply = client->Send(method, target, body, {}, "application/json", headers);
    EXPECT_TRUE(reply.ok()) << "no answer to " << method << " " << target;
    return reply.ok() ? reply.value() : server::HttpReply{};
  }

  server::HttpReply SignInReply(const std::string& name, const std::string& password,
                                const server::HttpHeaders& headers = {}) {
    return Call("POST", "/console/api/sign-in", nlohmann::json{{"name", name}, {"password", password}}.dump(), headers);
  }

  Session SignIn(const std::string& name) {
    const server::HttpReply reply = SignInReply(name, "password-of-" + name);
    EXPECT_EQ(reply.status, 200) << reply.body;
    const std::string cookie = reply.headers.contains("set-cookie") ? reply.headers.at("set-cookie") : "";
    return {cookie.substr(0, cookie.find(';')), reply.Json().value("csrfToken", "")};
  }

  server::HttpReply Get(const std::string& target, const Session& session) {
    return Call("GET", target, {}, {{"Cookie", session.cookie}});
  }

  server::HttpReply Change(const std::string& route, const nlohmann::json& body, const Session& session) {
    return Call("POST", "/console/api" + route, body.dump(), {{"Cookie", session.cookie}, {"X-CSRF-Token", session.csrf}});
  }

  nlohmann::json PlayerPage(const Player& player, const Session& session) {
    const server::HttpReply reply = Get("/console/api/players/get?id=" + player.id, session);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.Json();
  }

  static int Code(const server::HttpReply& reply) {
    const nlohmann::json body = reply.Json();
    return body.is_object() && body.contains("code") ? body["code"].get<int>() : 0;
  }
};

TEST_P(ConsoleTest, NothingButTheSignInPageAnswersWithoutASession) {
  AddOperator("ann", "admin");
  const Player player = NewPlayer();
  struct Case {
    const char* method;
    std::string target;
  };
  const std::vector<Case> closed = {
      {"GET", "/console/api/session"},
      {"GET", "/console/api/players/search?q=device-1"},
      {"GET", "/console/api/players/get?id=" + player.id},
      {"GET", "/console/api/players/ledger?id=" + player.id},
      {"GET", "/console/api/audit"},
      {"GET", "/console/api/no-such-route"},
      {"GET", "/console/sections/index.js"},
      {"GET", "/console/sections/players.js"},
      {"POST", "/console/api/players/grant"},
      {"POST", "/console/api/sign-out"},
  };
  for (const Session& stranger : {Session{}, Session{"pairly_console=" + std::string(64, 'a'), ""}}) {
    for (const Case& c : closed) {
      SCOPED_TRACE(std::string(c.method) + " " + c.target + " with cookie '" + stranger.cookie + "'");
      const server::HttpReply reply =
          Call(c.method, c.target, c.method == std::string("POST") ? "{}" : "", {{"Cookie", stranger.cookie}});
      EXPECT_EQ(reply.status, 401) << reply.body;
      EXPECT_EQ(reply.body.find(player.id), std::string::npos);
    }
  }
  for (const std::string open : {"/console/", "/console/app.js", "/console/api.js", "/console/console.css"}) {
    EXPECT_EQ(Call("GET", open).status, 200) << open;
  }
  EXPECT_EQ(Call("GET", "/console").status, 301);
  EXPECT_EQ(Get("/console/sections/players.js", SignIn("ann")).status, 200) << "a session gets the sections";
}

TEST_P(ConsoleTest, EveryAnswerCarriesAStrictPolicyAndApiAnswersAreNotCached) {
  AddOperator("ann", "viewer");
  const Session session = SignIn("ann");
  const std::vector<server::HttpReply> answers = {
      Call("GET", "/console/"), Call("GET", "/console/app.js"), SignInReply("ann", "password-of-ann"),
      Get("/console/api/session", session), Call("GET", "/console/api/session"),
      Change("/players/grant", {}, Session{session.cookie, "wrong"})};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& headers = answers[i].headers;
    ASSERT_TRUE(headers.contains("content-security-policy"));
    const std::string policy = headers.at("content-security-policy");
    for (const std::string part : {"default-src 'self'", "script-src 'self'", "style-src 'self'", "frame-ancestors 'none'",
                                   "object-src 'none'"}) {
      EXPECT_NE(policy.find(part), std::string::npos) << part << " in " << policy;
    }
    EXPECT_EQ(policy.find("unsafe"), std::string::npos) << policy;
    EXPECT_EQ(headers.at("x-content-type-options"), "nosniff");
  }
  for (std::size_t i = 2; i < answers.size(); ++i) EXPECT_EQ(answers[i].headers.at("cache-control"), "no-store") << i;
}

TEST_P(ConsoleTest, TheSessionCookieIsHttpOnlyStrictAndNotSecureWithoutTls) {
  AddOperator("ann", "viewer");
  // X-Forwarded-Proto from a peer that is no trusted proxy proves nothing.
  const server::HttpReply reply = SignInReply("ann", "password-of-ann", {{"X-Forwarded-Proto", "https"}});
  ASSERT_EQ(reply.status, 200) << reply.body;
  const std::string cookie = reply.headers.at("set-cookie");
  for (const std::string flag : {"; HttpOnly", "; SameSite=Strict", "; Path=/console", "; Max-Age=43200"}) {
    EXPECT_NE(cookie.find(flag), std::string::npos) << flag << " in " << cookie;
  }
  EXPECT_EQ(cookie.find("Secure"), std::string::npos) << cookie;
  EXPECT_EQ(reply.body.find(cookie.substr(cookie.find('=') + 1, 64)), std::string::npos) << "the token is not readable by the page";
}

class ConsoleBehindProxyTest : public ConsoleTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    ConsoleTest::Configure(settings);
    settings.trustedProxies = {"127.0.0.1"};
  }
};

TEST_P(ConsoleBehindProxyTest, TheCookieIsSecureWhenTheTrustedProxySaysTls) {
  AddOperator("ann", "viewer");
  const auto cookieWith = [&](const server::HttpHeaders& headers) {
    const server::HttpReply reply = SignInReply("ann", "password-of-ann", headers);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.headers.contains("set-cookie") ? reply.headers.at("set-cookie") : "";
  };
  EXPECT_NE(cookieWith({{"X-Forwarded-Proto", "https"}}).find("; Secure"), std::string::npos);
  EXPECT_EQ(cookieWith({{"X-Forwarded-Proto", "http"}}).find("Secure"), std::string::npos);
  EXPECT_EQ(cookieWith({}).find("Secure"), std::string::npos);
}

TEST_P(ConsoleTest, AChangeNeedsTheCsrfTokenOfItsOwnSession) {
  AddOperator("ann", "support");
  AddOperator("bob", "support");
  const Player player = NewPlayer();
  const Session ann = SignIn("ann");
  const Session bob = SignIn("bob");
  const std::int64_t before = Balance(player, "GD");
  const nlohmann::json grant = {{"playerId", player.id}, {"code", "GD"}, {"amount", 10}, {"reason", "test"}};
  for (const std::string csrf : {std::string(), std::string("0"), bob.csrf, ann.csrf.substr(1) + "0"}) {
    SCOPED_TRACE("token '" + csrf + "'");
    const server::HttpReply refused = Change("/players/grant", grant, Session{ann.cookie, csrf});
    EXPECT_EQ(refused.status, 403) << refused.body;
    EXPECT_EQ(Code(refused), 4014);
  }
  EXPECT_EQ(Balance(player, "GD"), before);
  EXPECT_EQ(Change("/players/grant", grant, ann).status, 200);
  EXPECT_EQ(Balance(player, "GD"), before + 10);
}

TEST_P(ConsoleTest, AViewerMayReadButIsRefusedEveryChange) {
  AddOperator("val", "viewer");
  const Player player = NewPlayer();
  const Session viewer = SignIn("val");
  EXPECT_EQ(Get("/console/api/players/get?id=" + player.id, viewer).status, 200);
  EXPECT_EQ(Get("/console/api/audit", viewer).status, 200);
  const std::int64_t before = Balance(player, "GD");
  const std::vector<std::pair<std::string, nlohmann::json>> changes = {
      {"/players/grant", {{"playerId", player.id}, {"code", "GD"}, {"amount", 10}, {"reason", "x"}}},
      {"/players/charge", {{"playerId", player.id}, {"code", "GD"}, {"amount", 10}, {"reason", "x"}}},
      {"/players/revoke-item", {{"playerId", player.id}, {"instanceId", "ANY"}, {"reason", "x"}}},
      {"/players/unlock-sign-in", {{"playerId", player.id}, {"reason", "x"}}},
  };
  for (const auto& [route, body] : changes) {
    const server::HttpReply refused = Change(route, body, viewer);
    EXPECT_EQ(refused.status, 403) << route << ": " << refused.body;
    EXPECT_EQ(Code(refused), 4013) << route;
  }
  EXPECT_EQ(Balance(player, "GD"), before);
  EXPECT_TRUE(PlayerPage(player, viewer)["trail"].empty());
}

TEST_P(ConsoleTest, WrongPasswordsPauseTheNameAsPlayersSignInsArePaused) {
  AddOperator("ann", "viewer");
  EXPECT_EQ(SignInReply("nobody", "whatever-it-is").status, 401) << "an unknown name answers as a wrong password";
  const auto formPost = client->Send("POST", "/console/api/sign-in", R"({"name":"ann","password":"password-of-ann"})", {},
                                     "text/plain");
  EXPECT_EQ(formPost->status, 400) << "a cross-site form's type is refused";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInReply("ann", "not-the-password").status, 401) << i;
  const server::HttpReply paused = SignInReply("ann", "password-of-ann");
  EXPECT_EQ(paused.status, 429) << paused.body;
  EXPECT_FALSE(paused.retryAfter.empty());
  clock->AdvanceSeconds(15 * 60 + 1);
  EXPECT_EQ(SignInReply("ann", "password-of-ann").status, 200) << "the window ended";
}

TEST_P(ConsoleTest, ASessionEndsWhenIdleAtItsLifetimeAndOnSignOut) {
  AddOperator("ann", "viewer");
  Session session = SignIn("ann");
  for (int i = 0; i < 5; ++i) {  // 5 x 25 minutes, each within the idle time of the one before
    clock->AdvanceSeconds(25 * 60);
    ASSERT_EQ(Get("/console/api/session", session).status, 200) << i;
  }
  clock->AdvanceSeconds(31 * 60);
  server::HttpReply ended = Get("/console/api/session", session);
  EXPECT_EQ(ended.status, 401);
  EXPECT_EQ(Code(ended), 4011);

  session = SignIn("ann");
  for (int i = 0; i < 12 * 3; ++i) clock->AdvanceSeconds(20 * 60), (void)Get("/console/api/session", session);
  EXPECT_EQ(Get("/console/api/session", session).status, 401) << "12 hours at most, however busy";

  session = SignIn("ann");
  EXPECT_EQ(Change("/sign-out", nlohmann::json::object(), session).status, 200);
  EXPECT_EQ(Get("/console/api/session", session).status, 401);
}

TEST_P(ConsoleTest, AGrantAndAChargeGoThroughTheWalletAndLeaveATrail) {
  AddOperator("sam", "support");
  const Player player = NewPlayer();
  const Session support = SignIn("sam");
  const std::int64_t before = Balance(player, "GD");
  const std::string reason = "ticket 7: <img src=x onerror=alert(1)>";
  const server::HttpReply granted =
      Change("/players/grant", {{"playerId", player.id}, {"code", "GD"}, {"amount", 250}, {"reason", reason}}, support);
  ASSERT_EQ(granted.status, 200) << granted.body;
  EXPECT_EQ(granted.Json()["balance"], before + 250);
  EXPECT_EQ(Balance(player, "GD"), before + 250);

  struct Refusal {
    const char* route;
    nlohmann::json body;
    int code;
  };
  const std::vector<Refusal> refusals = {
      {"/players/charge", {{"playerId", player.id}, {"code", "GD"}, {"amount", before + 251}, {"reason", "r"}}, 1059},
      {"/players/grant", {{"playerId", player.id}, {"code", "GD"}, {"amount", 2147483647}, {"reason", "r"}}, 4037},
      {"/players/grant", {{"playerId", player.id}, {"code", "XX"}, {"amount", 1}, {"reason", "r"}}, 4034},
      {"/players/grant", {{"playerId", "NOSUCHPLAYER"}, {"code", "GD"}, {"amount", 1}, {"reason", "r"}}, 1001},
      {"/players/grant", {{"playerId", player.id}, {"code", "GD"}, {"amount", 1}, {"reason", "  "}}, 4001},
      {"/players/grant", {{"playerId", player.id}, {"code", "GD"}, {"amount", 1}}, 4001},
      {"/players/grant", {{"playerId", player.id}, {"code", "GD"}, {"amount", 0}, {"reason", "r"}}, 4001},
  };
  for (const Refusal& refusal : refusals) {
    const server::HttpReply refused = Change(refusal.route, refusal.body, support);
    EXPECT_EQ(Code(refused), refusal.code) << refusal.body.dump() << ": " << refused.body;
  }
  ASSERT_EQ(Change("/players/charge", {{"playerId", player.id}, {"code", "GD"}, {"amount", 50}, {"reason", "undo"}}, support)
                .status,
            200);
  EXPECT_EQ(Balance(player, "GD"), before + 200);

  const nlohmann::json page = PlayerPage(player, support);
  const nlohmann::json& ledger = page["ledger"]["rows"];
  ASSERT_GE(ledger.size(), 2u);
  EXPECT_EQ(ledger[0]["delta"], -50);
  EXPECT_EQ(ledger[1]["delta"], 250);
  EXPECT_EQ(ledger[1]["balanceAfter"], before + 250);
  EXPECT_EQ(ledger[1]["source"], "console:sam");
  EXPECT_EQ(ledger[1]["reason"], reason);
  const nlohmann::json& trail = page["trail"];
  ASSERT_EQ(trail.size(), 2u) << "refused changes leave no trail: " << trail.dump();
  EXPECT_EQ(trail[1]["operator"], "sam");
  EXPECT_EQ(trail[1]["command"], "grant");
  EXPECT_EQ(trail[1]["reason"], reason);
  EXPECT_NE(trail[1]["details"].get<std::string>().find("GD +250"), std::string::npos);
  EXPECT_EQ(trail[0]["command"], "charge");
}

TEST_P(ConsoleTest, RevokingAnItemRemovesItWithATrail) {
  AddOperator("sam", "support");
  const Player player = NewPlayer();
  ASSERT_EQ(Run(player, "giftGold", {{"amount", 2000}, {"reason", ""}}).status, 200);
  ASSERT_EQ(Post("/v1/player/purchase", {{"ItemId", "BC_RED"}, {"VirtualCurrency", "GD"}, {"Price", 1500}}, player.ticket)
                .status,
            200);
  const Session support = SignIn("sam");
  nlohmann::json page = PlayerPage(player, support);
  std::string instance;
  for (const auto& item : page["inventory"]) {
    if (item["itemId"] == "BC_RED") instance = item["instanceId"];
  }
  ASSERT_FALSE(instance.empty()) << page["inventory"].dump();
  const nlohmann::json revoke = {{"playerId", player.id}, {"instanceId", instance}, {"reason", "refunded by the store"}};
  ASSERT_EQ(Change("/players/revoke-item", revoke, support).status, 200);
  EXPECT_EQ(Code(Change("/players/revoke-item", revoke, support)), 4032) << "gone already";
  page = PlayerPage(player, support);
  for (const auto& item : page["inventory"]) EXPECT_NE(item["instanceId"], instance);
  ASSERT_EQ(page["trail"].size(), 1u);
  EXPECT_EQ(page["trail"][0]["command"], "revoke item");
  EXPECT_EQ(page["trail"][0]["reason"], "refunded by the store");
}

TEST_P(ConsoleTest, SignInsAndRefusalsShowAndALockedEmailCanBeUnlocked) {
  AddOperator("sam", "support");
  const Player player = NewPlayer();
  ASSERT_EQ(Post("/v1/account/add-username-password",
                 {{"Username", player.id}, {"Email", "kim@example.com"}, {"Password", "secret-1"}}, player.ticket)
                .status,
            200);
  const nlohmann::json wrong = {{"Email", "kim@example.com"}, {"Password", "secret-2"}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post("/v1/auth/email", wrong).code(), 4020) << i;
  const nlohmann::json right = {{"Email", "kim@example.com"}, {"Password", "secret-1"}};
  ASSERT_EQ(Post("/v1/auth/email", right).status, 429);

  const Session support = SignIn("sam");
  nlohmann::json page = PlayerPage(player, support);
  EXPECT_TRUE(page["signInLock"]["locked"].get<bool>()) << page["signInLock"].dump();
  const nlohmann::json& signIns = page["signIns"];
  ASSERT_EQ(signIns.size(), 4u) << signIns.dump();
  EXPECT_EQ(signIns[0]["outcome"], "wrong password");
  EXPECT_EQ(signIns[0]["kind"], "email");
  EXPECT_EQ(signIns[0]["address"], "127.0.0.1");
  EXPECT_EQ(signIns[3]["outcome"], "signed in");
  EXPECT_EQ(signIns[3]["kind"], "device");

  ASSERT_EQ(Change("/players/unlock-sign-in", {{"playerId", player.id}, {"reason", "owner called"}}, support).status, 200);
  EXPECT_EQ(Post("/v1/auth/email", right).status, 200);
  page = PlayerPage(player, support);
  EXPECT_FALSE(page["signInLock"]["locked"].get<bool>());
  ASSERT_EQ(page["trail"].size(), 1u);
  EXPECT_EQ(page["trail"][0]["command"], "unlock sign-in");
  EXPECT_EQ(page["trail"][0]["operator"], "sam");

  const Player other = NewPlayer();
  EXPECT_EQ(Code(Change("/players/unlock-sign-in", {{"playerId", other.id}, {"reason", "x"}}, support)), 4001)
      << "no e-mail sign-in to unlock";
}

TEST_P(ConsoleTest, APlayerIsFoundByIdNameEmailDeviceOrCustomId) {
  AddOperator("val", "viewer");
  const Player player = NewPlayer("device-of-kim");
  ASSERT_EQ(Post("/v1/account/display-name", {{"DisplayName", "Kim_100%"}}, player.ticket).status, 200);
  ASSERT_EQ(Post("/v1/account/add-username-password",
                 {{"Username", player.id}, {"Email", "Kim@Example.com"}, {"Password", "secret-1"}}, player.ticket)
                .status,
            200);
  const Player other = NewPlayer();
  ASSERT_EQ(Post("/v1/account/display-name", {{"DisplayName", "Kimx100x"}}, other.ticket).status, 200);
  const Session viewer = SignIn("val");
  struct Case {
    std::string query;
    std::string by;
    std::string matchedBy;
  };
  const std::vector<Case> cases = {
      {player.id, "any", "player id"},           {player.id, "id", "player id"},
      {"kim@example.COM", "email", "e-mail"},    {"device-of-kim", "device", "device id"},
      {"device-of-kim", "any", "device id"},     {"m_100%25", "name", "display name"},
      {"KIM_1", "any", "display name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query + " by " + c.by);
    const server::HttpReply reply = Get("/console/api/players/search?q=" + c.query + "&by=" + c.by, viewer);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const nlohmann::json players = reply.Json()["players"];
    ASSERT_EQ(players.size(), 1u) << "the LIKE wildcards in a name are its own letters: " << players.dump();
    EXPECT_EQ(players[0]["playerId"], player.id);
    EXPECT_EQ(players[0]["matchedBy"], c.matchedBy);
  }
  EXPECT_EQ(Get("/console/api/players/search?q=Kim&by=name", viewer).Json()["players"].size(), 2u);
  EXPECT_TRUE(Get("/console/api/players/search?q=device-of-kim&by=email", viewer).Json()["players"].empty());
  EXPECT_EQ(Get("/console/api/players/search?q=x&by=phone", viewer).status, 400);
}

TEST_P(ConsoleTest, TheLedgerIsPagedAndFilteredByCurrencyAndSource) {
  AddOperator("sam", "support");
  const Player player = NewPlayer();
  const Session support = SignIn("sam");
  for (int i = 1; i <= 5; ++i) {
    ASSERT_EQ(Change("/players/grant", {{"playerId", player.id}, {"code", "GD"}, {"amount", i}, {"reason", "r"}}, support)
                  .status,
              200);
    ASSERT_EQ(Run(player, "addedVC", {{"amount", 1}, {"currency", "FC"}}).status, 200);
    clock->AdvanceSeconds(60);
  }
  const std::string base = "/console/api/players/ledger?id=" + player.id;
  const nlohmann::json first = Get(base + "&code=GD&source=console&limit=3", support).Json();
  ASSERT_EQ(first["rows"].size(), 3u) << first.dump();
  EXPECT_EQ(first["rows"][0]["delta"], 5);
  const std::string next = std::to_string(first["nextBefore"].get<std::int64_t>());
  const nlohmann::json second = Get(base + "&code=GD&source=console&limit=3&before=" + next, support).Json();
  ASSERT_EQ(second["rows"].size(), 2u) << second.dump();
  EXPECT_EQ(second["rows"][1]["delta"], 1);
  EXPECT_TRUE(second["nextBefore"].is_null());
  const nlohmann::json functions = Get(base + "&source=function", support).Json();
  ASSERT_EQ(functions["rows"].size(), 5u) << functions.dump();
  for (const auto& row : functions["rows"]) EXPECT_EQ(row["code"], "FC");
  EXPECT_EQ(Get(base + "&source=console%3Asam&code=FC", support).Json()["rows"].size(), 0u);
}

TEST_P(ConsoleTest, TheAuditListsLargeTotalsAndRefusedGrants) {
  AddOperator("val", "viewer");
  const Player heavy = NewPlayer();
  const Player refused = NewPlayer();
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(Run(heavy, "giftGold", {{"amount", 25000}, {"reason", ""}}).status, 200);
    clock->AdvanceSeconds(60);
  }
  ASSERT_EQ(Run(refused, "giftGold", {{"amount", 1000000}, {"reason", ""}}).code(), 4042);
  const Session viewer = SignIn("val");
  const nlohmann::json audit = Get("/console/api/audit?hours=24", viewer).Json();
  ASSERT_EQ(audit["totals"].size(), 1u) << audit.dump();
  EXPECT_EQ(audit["totals"][0]["playerId"], heavy.id);
  EXPECT_EQ(audit["totals"][0]["granted"], 125000);
  ASSERT_EQ(audit["refused"].size(), 1u) << audit.dump();
  EXPECT_EQ(audit["refused"][0]["playerId"], refused.id);
  EXPECT_EQ(audit["refused"][0]["error"], "GrantTooLarge");
  EXPECT_EQ(PlayerPage(refused, viewer)["refusals"].size(), 1u);
}

PAIRLY_BOTH_BACKENDS(ConsoleTest);
PAIRLY_BOTH_BACKENDS(ConsoleBehindProxyTest);

class ConsoleOwnListenerTest : public ConsoleTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    ConsoleTest::Configure(settings);
    settings.console.listenAddress = "127.0.0.1";
    settings.console.port = 0;
  }
};

TEST_P(ConsoleOwnListenerTest, TheConsoleIsServedOnItsOwnListenerOnly) {
  AddOperator("ann", "viewer");
  EXPECT_EQ(Call("GET", "/console/").status, 404) << "not on the players' listener";
  EXPECT_EQ(SignInReply("ann", "password-of-ann").status, 404);
  const std::string url = service->consoleUrl();
  const std::size_t colon = url.rfind(':');
  const auto port = static_cast<unsigned short>(std::stoi(url.substr(colon + 1)));
  ASSERT_NE(port, service->port()) << url;
  server::HttpClient console("127.0.0.1", port);
  EXPECT_EQ(console.Send("GET", "/console/", "")->status, 200);
  EXPECT_EQ(console.Send("GET", "/", "")->status, 302);
  EXPECT_GE(console.Send("POST", "/v1/auth/device", R"({"AndroidDeviceId":"x","CreateAccount":true})")->status, 400)
      << "the players' API is not on the console's listener";
  const auto signedIn =
      console.Send("POST", "/console/api/sign-in", R"({"name":"ann","password":"password-of-ann"})");
  EXPECT_EQ(signedIn->status, 200) << signedIn->body;
}

INSTANTIATE_TEST_SUITE_P(Storage, ConsoleOwnListenerTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace pairly_test

// The console's Title and Service routes on the real server: any operator reads the title, its
// seed and the server list; only an admin takes a diff or applies one, and only with the session's
// CSRF token; a refused seed answers the import's reason; an applied title reaches a second server
// on the database, whose entry in the server list moves to the new revision.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "Server/Admin/AdminCommands.h"
#include "Server/Client/HttpClient.h"
#include "ServerFixture.h"
#include "WaitUntil.h"

namespace pairly_test {
namespace {

struct Session {
  std::string cookie;
  std::string csrf;
};

class ConsoleTitle : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.console.enabled = true;
    settings.titleCheckInterval = std::chrono::milliseconds(20);
    settings.serverListInterval = std::chrono::milliseconds(20);
  }
  void AddOperator(const std::string& name, const std::string& role) {
    auto admin = server::AdminCommands::Open(config, false);
    ASSERT_TRUE(admin.ok()) << admin.error().message;
    ASSERT_TRUE(admin.value()->AddOperator(name, role, "password-of-" + name).ok());
  }
  server::HttpReply Call(const std::string& method, const std::string& target, const std::string& body,
                         const server::HttpHeaders& headers) {
    auto reply = client->Send(method, target, body, {}, "application/json", headers);
    EXPECT_TRUE(reply.ok()) << method << " " << target;
    return reply.ok() ? reply.value() : server::HttpReply{};
  }
  Session SignIn(const std::string& name) {
    const auto reply = Call("POST", "/console/api/sign-in",
                            nlohmann::json{{"name", name}, {"password", "password-of-" + name}}.dump(), {});
    EXPECT_EQ(reply.status, 200) << reply.body;
    const std::string cookie = reply.headers.contains("set-cookie") ? reply.headers.at("set-cookie") : "";
    return {cookie.substr(0, cookie.find(';')), reply.Json().value("csrfToken", "")};
  }
  server::HttpReply Get(const std::string& route, const Session& session) {
    return Call("GET", "/console/api" + route, {}, {{"Cookie", session.cookie}});
  }
  server::HttpReply Change(const std::string& route, const nlohmann::json& body, const Session& session) {
    return Call("POST", "/console/api" + route, body.dump(), {{"Cookie", session.cookie}, {"X-CSRF-Token", session.csrf}});
  }
  // The stored title as the page downloads it, with BC_BLUE at `price`.
  nlohmann::json SeedWithBlueAt(const Session& session, int price) {
    nlohmann::json seed = Get("/title/seed", session).Json();
    nlohmann::json catalog = nlohmann::json::parse(seed["files"]["catalogs/MainCatalog.json"].get<std::string>());
    for (auto& item : catalog["Items"]) {
      if (item["ItemId"] == "BC_BLUE") item["VirtualCurrencyPrices"]["GD"] = price;
    }
    seed["files"]["catalogs/MainCatalog.json"] = catalog.dump();
    seed.erase("revision");
    return seed;
  }
  static int Code(const server::HttpReply& reply) {
    const nlohmann::json body = reply.Json();
    return body.is_object() && body.contains("code") ? body["code"].get<int>() : 0;
  }
};

TEST_P(ConsoleTitle, AViewerReadsAndOnlyAnAdminWithTheTokenChangesTheTitle) {
  AddOperator("vic", "viewer");
  AddOperator("sue", "support");
  AddOperator("ann", "admin");
  const Session viewer = SignIn("vic");
  for (const char* route : {"/title", "/title/seed", "/servers"}) {
    EXPECT_EQ(Get(route, Session{}).status, 401) << route << " needs a session";
    EXPECT_EQ(Get(route, viewer).status, 200) << route;
  }
  EXPECT_EQ(Get("/title", viewer).Json()["sections"]["stores"]["DEFAULT_STORE / ENERGY_PACK_SMALL"]["VirtualCurrencyPrices"]["GD"], 200);
  const nlohmann::json seed = SeedWithBlueAt(viewer, 700);
  const std::int64_t revision = Get("/title", viewer).Json()["revision"];
  const nlohmann::json apply = {{"seed", seed}, {"baseRevision", revision}, {"reason", "sale"}};
  for (const Session& who : {viewer, SignIn("sue")}) {
    EXPECT_EQ(Code(Change("/title/diff", {{"seed", seed}}, who)), 4013);
    EXPECT_EQ(Code(Change("/title/apply", apply, who)), 4013);
  }
  const Session admin = SignIn("ann");
  EXPECT_EQ(Code(Change("/title/apply", apply, Session{admin.cookie, ""})), 4014) << "no change without the token";
  EXPECT_EQ(Code(Change("/title/apply", apply, Session{admin.cookie, viewer.csrf})), 4014) << "nor with another's";
  EXPECT_EQ(Get("/title", viewer).Json()["revision"], revision) << "nothing was applied";

  const auto refused = Change("/title/diff", {{"seed", {{"files", {{"grants.json", "{}"}}}}}}, admin);
  EXPECT_EQ(refused.status, 400);
  EXPECT_THAT(refused.Json().value("errorMessage", ""), ::testing::HasSubstr("currencies.json is missing in the upload"));
  const auto applied = Change("/title/apply", apply, admin);
  ASSERT_EQ(applied.status, 200) << applied.body;
  EXPECT_EQ(applied.Json()["revision"], revision + 1);
  const nlohmann::json imports = Get("/title", viewer).Json()["imports"];
  ASSERT_FALSE(imports.empty());
  EXPECT_EQ(imports[0]["operator"], "ann");
  EXPECT_EQ(imports[0]["reason"], "sale");
}

TEST_P(ConsoleTitle, AnAppliedDiffReachesASecondServerOnTheDatabase) {
  AddOperator("ann", "admin");
  server::Server second(config);
  ASSERT_TRUE(second.Start().ok());
  const Session admin = SignIn("ann");
  const nlohmann::json seed = SeedWithBlueAt(admin, 700);
  const auto diff = Change("/title/diff", {{"seed", seed}}, admin);
  ASSERT_EQ(diff.status, 200) << diff.body;
  const nlohmann::json changes = diff.Json()["changes"];
  ASSERT_EQ(changes.size(), 1u) << changes.dump();
  EXPECT_EQ(changes[0]["key"], "MainCatalog / BC_BLUE");
  EXPECT_EQ(changes[0]["field"], "VirtualCurrencyPrices.GD");
  EXPECT_EQ(changes[0]["before"], 1500);
  EXPECT_EQ(changes[0]["after"], 700);
  const std::int64_t base = diff.Json()["baseRevision"];
  const auto applied = Change("/title/apply", {{"seed", seed}, {"baseRevision", base}, {"reason", "spring sale"}}, admin);
  ASSERT_EQ(applied.status, 200) << applied.body;
  const std::int64_t revision = applied.Json()["revision"];

  const std::string secondAddress = second.baseUrl();
  EXPECT_TRUE(WaitUntil([&] {
    const nlohmann::json listed = Get("/servers", admin).Json();
    for (const auto& entry : listed["servers"]) {
      if (entry["address"] == secondAddress) return entry["titleRevision"] == revision;
    }
    return false;
  })) << Get("/servers", admin).body;
  const auto again = Change("/title/apply", {{"seed", seed}, {"baseRevision", base}, {"reason", "twice"}}, admin);
  EXPECT_EQ(Code(again), 4090) << "a diff taken before the last apply is stale";
}

PAIRLY_BOTH_BACKENDS(ConsoleTitle);

}  // namespace
}  // namespace pairly_test
